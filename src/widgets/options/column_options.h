#pragma once

#include "widgets/options/option_types.h"

#include <QImage>
#include <QString>

// How the text of the type column is cased.
enum TqvFieldTypeCase { ftcCapitalize, ftcLowerCase, ftcUpperCase };

// One column of a datasource box's field list: whether and where it is drawn and how
// wide it is. A change reaches the parent (the fields-list options) once per bracket.
class TqvFieldsListBaseColumnOptions : public TqvUpdatablePersistent {
public:
    explicit TqvFieldsListBaseColumnOptions(IqvBatchUpdatable* AParent = nullptr);

    // From any column options: the six common values, in one change. Anything else
    // cannot be assigned.
    void Assign(const TqvPersistent* ASource) override;

    bool Visible() const { return fVisible; }
    void SetVisible(bool AValue) { qvSetAndNotify(*this, fVisible, AValue); }
    // Columns are drawn in ascending order.
    int DrawOrder() const { return fDrawOrder; }
    void SetDrawOrder(int AValue) { qvSetAndNotify(*this, fDrawOrder, AValue); }
    // Space added to an automatically sized text column; the key icon's offset.
    int Margin() const { return fMargin; }
    void SetMargin(int AValue) { qvSetAndNotify(*this, fMargin, AValue); }
    // Fixed width in pixels; 0 sizes the column by its content.
    int Width() const { return fWidth; }
    void SetWidth(int AValue) { qvSetAndNotify(*this, fWidth, AValue); }
    const QString& Prefix() const { return fPrefix; }
    void SetPrefix(const QString& AValue) { qvSetAndNotify(*this, fPrefix, AValue); }
    const QString& Suffix() const { return fSuffix; }
    void SetSuffix(const QString& AValue) { qvSetAndNotify(*this, fSuffix, AValue); }

protected:
    // The common copy for the descendants, inside their bracket.
    void AssignBase(const TqvFieldsListBaseColumnOptions& ASource);

private:
    bool fVisible = true;
    int fDrawOrder = 0;
    int fWidth = 0;
    int fMargin = 2;
    QString fPrefix;
    QString fSuffix;
};

// The key-icon column.
class TqvFieldsListMarkColumnOptions : public TqvFieldsListBaseColumnOptions {
public:
    explicit TqvFieldsListMarkColumnOptions(IqvBatchUpdatable* AParent = nullptr);

    // The common values, and the key icon from other mark options.
    void Assign(const TqvPersistent* ASource) override;

    // Drawn for primary-key fields; empty means the pack's built-in key image.
    const QImage& PKIcon() const { return fPKIcon; }
    void SetPKIcon(const QImage& AValue) { qvSetAndNotify(*this, fPKIcon, AValue); }

private:
    QImage fPKIcon;
};

// The base of the columns that show text.
class TqvFieldsListBaseTextColumnOptions : public TqvFieldsListBaseColumnOptions {
public:
    explicit TqvFieldsListBaseTextColumnOptions(IqvBatchUpdatable* AParent = nullptr);

    // The common values, and the font style and colour from other text column options.
    void Assign(const TqvPersistent* ASource) override;

    TqvFontStyles FontStyle() const { return fFontStyle; }
    void SetFontStyle(TqvFontStyles AValue) { qvSetAndNotify(*this, fFontStyle, AValue); }
    // No colour keeps the list's font colour.
    const QColor& FontColor() const { return fFontColor; }
    void SetFontColor(const QColor& AValue) { qvSetAndNotify(*this, fFontColor, AValue); }

protected:
    void AssignText(const TqvFieldsListBaseTextColumnOptions& ASource);

private:
    TqvFontStyles fFontStyle;
    QColor fFontColor;
};

// The field-name column.
class TqvFieldsListNameColumnOptions : public TqvFieldsListBaseTextColumnOptions {
public:
    explicit TqvFieldsListNameColumnOptions(IqvBatchUpdatable* AParent = nullptr);

    void Assign(const TqvPersistent* ASource) override;

    // Font style and colour of the name of a primary-key field (no colour keeps it).
    TqvFontStyles PKFontStyle() const { return fPKFontStyle; }
    void SetPKFontStyle(TqvFontStyles AValue) { qvSetAndNotify(*this, fPKFontStyle, AValue); }
    const QColor& PKFontColor() const { return fPKFontColor; }
    void SetPKFontColor(const QColor& AValue) { qvSetAndNotify(*this, fPKFontColor, AValue); }

private:
    TqvFontStyles fPKFontStyle = fsBold;
    QColor fPKFontColor;
};

// The field-type column.
class TqvFieldsListTypeColumnOptions : public TqvFieldsListBaseTextColumnOptions {
public:
    explicit TqvFieldsListTypeColumnOptions(IqvBatchUpdatable* AParent = nullptr);

    void Assign(const TqvPersistent* ASource) override;

    TqvFieldTypeCase FieldTypeCase() const { return fFieldTypeCase; }
    void SetFieldTypeCase(TqvFieldTypeCase AValue) {
        qvSetAndNotify(*this, fFieldTypeCase, AValue);
    }

private:
    TqvFieldTypeCase fFieldTypeCase = ftcCapitalize;
};

// The field-description column.
class TqvFieldsListDescriptionColumnOptions : public TqvFieldsListBaseTextColumnOptions {
public:
    explicit TqvFieldsListDescriptionColumnOptions(IqvBatchUpdatable* AParent = nullptr);

    void Assign(const TqvPersistent* ASource) override;

    // Long descriptions are shown (and sorted by); else the short ones.
    bool ShowLongDescription() const { return fShowLongDescription; }
    void SetShowLongDescription(bool AValue) {
        qvSetAndNotify(*this, fShowLongDescription, AValue);
    }

private:
    bool fShowLongDescription = true;
};
