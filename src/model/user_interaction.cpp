/*
 * Routes the model's prompts through one pointer that is never null: it starts at the built-in
 * instance and falls back to it, so callers need no check before use.
 */
#include "model/user_interaction.h"

namespace {

class TqvHeadlessInteraction : public IqvUserInteraction {
public:
    bool Confirm(const QString&) override { return false; }
    void ShowMessage(TqvMessageBoxKind, const QString&, const QString&) override {}
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
};

TqvHeadlessInteraction gHeadless;
IqvUserInteraction* gInteraction = &gHeadless;

} // namespace

IqvUserInteraction& qvUserInteraction() {
    return *gInteraction;
}

void qvSetUserInteraction(IqvUserInteraction* AValue) {
    gInteraction = AValue ? AValue : &gHeadless;
}
