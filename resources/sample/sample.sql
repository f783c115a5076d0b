-- Vestrel's sample database: a small trading company with customers, staff,
-- suppliers, a product catalogue, orders, shipments and payments. Run it on an
-- empty SQLite file: sqlite3 sample.db < sample.sql (the build does this).
-- The rows are generated with recursive queries, so every build makes the same data.
PRAGMA foreign_keys = ON;
BEGIN;

CREATE TABLE regions (
  region_id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE
);

CREATE TABLE countries (
  country_code TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  region_id INTEGER NOT NULL REFERENCES regions (region_id)
);

CREATE TABLE offices (
  office_id INTEGER PRIMARY KEY,
  city TEXT NOT NULL,
  country_code TEXT NOT NULL REFERENCES countries (country_code),
  phone TEXT
);

CREATE TABLE employees (
  employee_id INTEGER PRIMARY KEY,
  first_name TEXT NOT NULL,
  last_name TEXT NOT NULL,
  title TEXT NOT NULL,
  office_id INTEGER NOT NULL REFERENCES offices (office_id),
  manager_id INTEGER REFERENCES employees (employee_id),
  hire_date DATE NOT NULL,
  salary DECIMAL(10, 2) NOT NULL
);

CREATE TABLE customers (
  customer_id INTEGER PRIMARY KEY,
  company_name TEXT NOT NULL,
  contact_name TEXT,
  email TEXT,
  city TEXT NOT NULL,
  country_code TEXT NOT NULL REFERENCES countries (country_code),
  sales_rep_id INTEGER REFERENCES employees (employee_id),
  credit_limit DECIMAL(12, 2) NOT NULL DEFAULT 0
);

CREATE TABLE suppliers (
  supplier_id INTEGER PRIMARY KEY,
  company_name TEXT NOT NULL,
  country_code TEXT NOT NULL REFERENCES countries (country_code),
  rating INTEGER CHECK (rating BETWEEN 1 AND 5)
);

CREATE TABLE categories (
  category_id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  parent_id INTEGER REFERENCES categories (category_id)
);

CREATE TABLE products (
  product_id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  category_id INTEGER NOT NULL REFERENCES categories (category_id),
  supplier_id INTEGER NOT NULL REFERENCES suppliers (supplier_id),
  unit_price DECIMAL(10, 2) NOT NULL,
  discontinued INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE warehouses (
  warehouse_id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  office_id INTEGER NOT NULL REFERENCES offices (office_id)
);

-- Composite primary key: one row per product and warehouse.
CREATE TABLE stock (
  warehouse_id INTEGER NOT NULL REFERENCES warehouses (warehouse_id),
  product_id INTEGER NOT NULL REFERENCES products (product_id),
  quantity INTEGER NOT NULL,
  PRIMARY KEY (warehouse_id, product_id)
);

CREATE TABLE shippers (
  shipper_id INTEGER PRIMARY KEY,
  company_name TEXT NOT NULL,
  phone TEXT
);

CREATE TABLE orders (
  order_id INTEGER PRIMARY KEY,
  customer_id INTEGER NOT NULL REFERENCES customers (customer_id),
  employee_id INTEGER NOT NULL REFERENCES employees (employee_id),
  order_date DATE NOT NULL,
  required_date DATE,
  status TEXT NOT NULL CHECK (status IN ('new', 'shipped', 'delivered', 'cancelled'))
);

-- Composite primary key; each line refers to its order and product.
CREATE TABLE order_items (
  order_id INTEGER NOT NULL REFERENCES orders (order_id),
  line_no INTEGER NOT NULL,
  product_id INTEGER NOT NULL REFERENCES products (product_id),
  quantity INTEGER NOT NULL,
  unit_price DECIMAL(10, 2) NOT NULL,
  discount REAL NOT NULL DEFAULT 0,
  PRIMARY KEY (order_id, line_no)
);

CREATE TABLE shipments (
  shipment_id INTEGER PRIMARY KEY,
  order_id INTEGER NOT NULL REFERENCES orders (order_id),
  shipper_id INTEGER NOT NULL REFERENCES shippers (shipper_id),
  warehouse_id INTEGER NOT NULL REFERENCES warehouses (warehouse_id),
  shipped_date DATE NOT NULL,
  freight DECIMAL(10, 2) NOT NULL
);

CREATE TABLE payments (
  payment_id INTEGER PRIMARY KEY,
  customer_id INTEGER NOT NULL REFERENCES customers (customer_id),
  order_id INTEGER REFERENCES orders (order_id),
  paid_on DATE NOT NULL,
  amount DECIMAL(12, 2) NOT NULL,
  method TEXT NOT NULL
);

INSERT INTO regions (region_id, name) VALUES
  (1, 'Europe'), (2, 'North America'), (3, 'South America'), (4, 'Asia Pacific'), (5, 'Africa');

INSERT INTO countries (country_code, name, region_id) VALUES
  ('DE', 'Germany', 1), ('FR', 'France', 1), ('NL', 'Netherlands', 1), ('IT', 'Italy', 1),
  ('ES', 'Spain', 1), ('SE', 'Sweden', 1), ('PL', 'Poland', 1), ('GB', 'United Kingdom', 1),
  ('US', 'United States', 2), ('CA', 'Canada', 2), ('MX', 'Mexico', 2),
  ('BR', 'Brazil', 3), ('AR', 'Argentina', 3), ('CL', 'Chile', 3),
  ('JP', 'Japan', 4), ('AU', 'Australia', 4), ('SG', 'Singapore', 4), ('IN', 'India', 4),
  ('ZA', 'South Africa', 5), ('KE', 'Kenya', 5);

INSERT INTO offices (office_id, city, country_code, phone) VALUES
  (1, 'Hamburg', 'DE', '+49 40 5550 100'), (2, 'Rotterdam', 'NL', '+31 10 5550 200'),
  (3, 'Boston', 'US', '+1 617 555 0300'), (4, 'Sao Paulo', 'BR', '+55 11 5550 400'),
  (5, 'Singapore', 'SG', '+65 6555 0500'), (6, 'Cape Town', 'ZA', '+27 21 555 0600');

-- Countries by number, for spreading generated rows over them.
CREATE TEMP TABLE country_list (n INTEGER PRIMARY KEY, code TEXT);
INSERT INTO country_list (code) SELECT country_code FROM countries ORDER BY country_code;

-- Names come from two small lists combined, so that the rows read like people.
CREATE TEMP TABLE first_names (n INTEGER PRIMARY KEY, name TEXT);
INSERT INTO first_names (name) VALUES
  ('Anna'), ('Ben'), ('Clara'), ('David'), ('Elena'), ('Felix'), ('Greta'), ('Hugo'),
  ('Ines'), ('Jonas'), ('Kira'), ('Leon'), ('Maya'), ('Nils'), ('Olga'), ('Paul'),
  ('Rosa'), ('Sven'), ('Tara'), ('Umar'), ('Vera'), ('Will'), ('Yara'), ('Zoe');
CREATE TEMP TABLE last_names (n INTEGER PRIMARY KEY, name TEXT);
INSERT INTO last_names (name) VALUES
  ('Adler'), ('Brandt'), ('Costa'), ('Dubois'), ('Eriksen'), ('Fischer'), ('Garcia'),
  ('Hansen'), ('Ito'), ('Jensen'), ('Kowalski'), ('Lopez'), ('Moreau'), ('Nakamura'),
  ('Okafor'), ('Petrov'), ('Quinn'), ('Rossi'), ('Silva'), ('Tanaka'), ('Varga'), ('Weber');
CREATE TEMP TABLE words (n INTEGER PRIMARY KEY, word TEXT);
INSERT INTO words (word) VALUES
  ('North'), ('Blue'), ('Harbor'), ('Summit'), ('Silver'), ('Oak'), ('Delta'), ('Pioneer'),
  ('Golden'), ('River'), ('Granite'), ('Maple'), ('Coastal'), ('Falcon'), ('Prime'), ('Union');

WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < 60)
INSERT INTO employees (employee_id, first_name, last_name, title, office_id, manager_id,
                       hire_date, salary)
SELECT i,
       (SELECT name FROM first_names WHERE n = 1 + (i * 7) % 24),
       (SELECT name FROM last_names WHERE n = 1 + (i * 5) % 22),
       CASE WHEN i <= 6 THEN 'Office Manager' WHEN i % 4 = 0 THEN 'Account Manager'
            WHEN i % 4 = 1 THEN 'Sales Representative' WHEN i % 4 = 2 THEN 'Logistics Clerk'
            ELSE 'Buyer' END,
       1 + (i - 1) % 6,
       CASE WHEN i <= 6 THEN NULL ELSE 1 + (i - 1) % 6 END,
       date('2012-01-15', '+' || (i * 47) || ' days'),
       CASE WHEN i <= 6 THEN 98000 ELSE 42000 + (i * 613) % 30000 END
FROM seq;

WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < 250)
INSERT INTO customers (customer_id, company_name, contact_name, email, city, country_code,
                       sales_rep_id, credit_limit)
SELECT i,
       (SELECT word FROM words WHERE n = 1 + i % 16) || ' ' ||
         (SELECT word FROM words WHERE n = 1 + (i % 16 + 1 + (i / 16) % 15) % 16) ||
         CASE i % 4 WHEN 0 THEN ' Ltd' WHEN 1 THEN ' GmbH' WHEN 2 THEN ' Trading' ELSE ' Inc' END,
       (SELECT name FROM first_names WHERE n = 1 + (i * 11) % 24) || ' ' ||
         (SELECT name FROM last_names WHERE n = 1 + (i * 13) % 22),
       'buyer' || i || '@example.com',
       'City ' || (1 + i % 40),
       (SELECT code FROM country_list WHERE n = 1 + (i * 7) % 20),
       CASE WHEN i % 10 = 0 THEN NULL ELSE 7 + (i * 3) % 54 END,
       1000 * (5 + (i * 37) % 96)
FROM seq;

WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < 30)
INSERT INTO suppliers (supplier_id, company_name, country_code, rating)
SELECT i,
       (SELECT word FROM words WHERE n = 1 + (i * 5) % 16) || ' Supply ' || i,
       (SELECT code FROM country_list WHERE n = 1 + (i * 3) % 20),
       1 + i % 5
FROM seq;

INSERT INTO categories (category_id, name, parent_id) VALUES
  (1, 'Beverages', NULL), (2, 'Coffee', 1), (3, 'Tea', 1), (4, 'Juices', 1),
  (5, 'Food', NULL), (6, 'Bakery', 5), (7, 'Dairy', 5), (8, 'Seafood', 5),
  (9, 'Household', NULL), (10, 'Cleaning', 9), (11, 'Kitchen', 9), (12, 'Garden', 9);

WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < 120)
INSERT INTO products (product_id, name, category_id, supplier_id, unit_price, discontinued)
SELECT i,
       (SELECT word FROM words WHERE n = 1 + (i * 7) % 16) || ' ' ||
         (SELECT name FROM categories WHERE category_id = 2 + (i % 11)) || ' No. ' || i,
       2 + (i % 11),
       1 + (i * 7) % 30,
       round(1.5 + ((i * 7919) % 9000) / 100.0, 2),
       CASE WHEN i % 17 = 0 THEN 1 ELSE 0 END
FROM seq;

INSERT INTO warehouses (warehouse_id, name, office_id) VALUES
  (1, 'Hamburg Port', 1), (2, 'Rotterdam Europoort', 2), (3, 'Boston Logan', 3),
  (4, 'Santos Dock', 4), (5, 'Jurong', 5), (6, 'Table Bay', 6), (7, 'Hamburg North', 1);

WITH RECURSIVE w(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM w WHERE i < 7),
               p(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM p WHERE j < 120)
INSERT INTO stock (warehouse_id, product_id, quantity)
SELECT i, j, (i * 131 + j * 71) % 500
FROM w, p
WHERE (i + j) % 3 <> 0;

INSERT INTO shippers (shipper_id, company_name, phone) VALUES
  (1, 'Speedy Express', '+1 503 555 9831'), (2, 'United Package', '+1 503 555 3199'),
  (3, 'Federal Shipping', '+1 503 555 9931'), (4, 'Blue Ocean Lines', '+49 40 555 2020');

WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < 3000)
INSERT INTO orders (order_id, customer_id, employee_id, order_date, required_date, status)
SELECT i,
       1 + (i * 97) % 250,
       7 + (i * 13) % 54,
       date('2022-01-01', '+' || (i * 7 / 10) || ' days'),
       date('2022-01-01', '+' || (i * 7 / 10 + 14) || ' days'),
       CASE WHEN i > 2900 THEN 'new' WHEN i % 29 = 0 THEN 'cancelled'
            WHEN i > 2700 THEN 'shipped' ELSE 'delivered' END
FROM seq;

WITH RECURSIVE o(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM o WHERE i < 3000),
               l(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM l WHERE k < 5)
INSERT INTO order_items (order_id, line_no, product_id, quantity, unit_price, discount)
SELECT i, k, p.product_id, 1 + (i * k * 7) % 40, p.unit_price,
       CASE WHEN (i + k) % 9 = 0 THEN 0.1 ELSE 0 END
FROM o, l, products p
WHERE k <= 1 + i % 5 AND p.product_id = 1 + (i * 31 + k * 17) % 120;

INSERT INTO shipments (order_id, shipper_id, warehouse_id, shipped_date, freight)
SELECT order_id, 1 + order_id % 4, 1 + order_id % 7, date(order_date, '+2 days'),
       round(5 + (order_id * 37 % 2000) / 10.0, 2)
FROM orders
WHERE status IN ('shipped', 'delivered');

INSERT INTO payments (customer_id, order_id, paid_on, amount, method)
SELECT o.customer_id, o.order_id, date(o.order_date, '+' || (10 + o.order_id % 20) || ' days'),
       round(SUM(i.quantity * i.unit_price * (1 - i.discount)), 2),
       CASE o.order_id % 3 WHEN 0 THEN 'card' WHEN 1 THEN 'transfer' ELSE 'cheque' END
FROM orders o JOIN order_items i ON i.order_id = o.order_id
WHERE o.status = 'delivered'
GROUP BY o.order_id, o.customer_id, o.order_date;

CREATE VIEW order_totals AS
  SELECT o.order_id, o.customer_id, o.order_date,
         SUM(i.quantity * i.unit_price * (1 - i.discount)) AS total
  FROM orders o JOIN order_items i ON i.order_id = o.order_id
  GROUP BY o.order_id, o.customer_id, o.order_date;

CREATE VIEW customer_revenue AS
  SELECT c.customer_id, c.company_name, co.name AS country, SUM(t.total) AS revenue,
         COUNT(*) AS orders
  FROM customers c
    JOIN countries co ON co.country_code = c.country_code
    JOIN order_totals t ON t.customer_id = c.customer_id
  GROUP BY c.customer_id, c.company_name, co.name;

CREATE VIEW low_stock AS
  SELECT w.name AS warehouse, p.name AS product, s.quantity
  FROM stock s
    JOIN warehouses w ON w.warehouse_id = s.warehouse_id
    JOIN products p ON p.product_id = s.product_id
  WHERE s.quantity < 25 AND p.discontinued = 0;

CREATE VIEW employee_managers AS
  SELECT e.employee_id, e.first_name || ' ' || e.last_name AS employee,
         m.first_name || ' ' || m.last_name AS manager, o.city AS office
  FROM employees e
    LEFT JOIN employees m ON m.employee_id = e.manager_id
    JOIN offices o ON o.office_id = e.office_id;

COMMIT;
