// Valid and ErrorText: what the declaration says of a record (required
// properties, lengths, codes, references, keys, linked records, lines), then
// the kind's own Check hook.
#include <set>

#include "db/Database.h"
#include "server/storage/RecordObject.h"
#include "server/storage/Values.h"

namespace saldo::server {

namespace {

// Quotes the code as given so that spaces or an empty code stay visible in the message.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Joins the messages with single spaces; no messages give an empty text, which Valid reads as no
// errors.
std::string Joined(const std::vector<std::string>& errors) {
    std::string text;
    for (const std::string& error : errors) text += (text.empty() ? "" : " ") + error;
    return text;
}

}  // namespace

// Gathers every problem instead of stopping at the first. `prefix` names the part or line a
// message belongs to, so nested messages read as "Regel 2: ...". The kind's Check hook runs last
// and sees all messages found before it.
void RecordObject::CollectErrors(std::vector<std::string>& errors, const std::string& prefix) {
    ServerAdministration& server = Server();
    const KindDecl& decl = kind_.Decl;
    for (std::size_t i = 0; i < decl.Properties.size(); ++i) {
        const PropertyDecl& property = decl.Properties[i];
        const Variant& value = values_[i];
        const bool isKey = kind_.IsRecord() && i == kind_.KeyIndex;
        if (value.IsEmpty()) {
            // An empty value skips the property's other checks; a required key may stay empty only
            // when the kind numbers automatically.
            if (property.Required && !(isKey && decl.AutoNumber)) errors.push_back(prefix + property.Caption + " is verplicht.");
            continue;
        }
        if (property.Type == ValueType::Text && property.Length > 0 &&
            CharacterCount(value.AsText()) > static_cast<std::size_t>(property.Length)) {
            errors.push_back(prefix + property.Caption + " is te lang (ten hoogste " + std::to_string(property.Length) +
                             " tekens).");
        }
        if (!property.CodeTable.empty() && !server.FindCode(property.CodeTable, value.AsText())) {
            const CodeTableDecl* table = kind_.Owner->FindCodeTable(property.CodeTable);
            errors.push_back(prefix + "Onbekende " + table->Caption + " " + Quoted(value.AsText()) + ".");
        }
        if (!property.RefersTo.empty()) {
            // The referred record is probed through a temporary object owned by this one, so it
            // reaches the administration through this object's Server.
            RecordObject referred(kind_.Owner->RequireKind(property.RefersTo), this);
            if (!referred.Exists(value)) {
                errors.push_back(prefix + Capitalised(referred.kind_.Decl.Caption) + " " + value.AsText() + " bestaat niet.");
            }
        }
    }
    if (kind_.IsRecord()) {
        const PropertyDecl& key = kind_.KeyProperty();
        const std::optional<std::string> keyText = ToStored(values_[kind_.KeyIndex], key.Type);
        const std::optional<std::string> secondText = SecondKeyText(nullptr);
        // A stored record may not change either key part; a new record's key is checked for use
        // only when it has one, which an auto-numbered record does not yet.
        if (stored_ && (keyText != storedKey_ || secondText != storedSecondKey_)) {
            errors.push_back(prefix + key.Caption + " van een bestaande " + decl.Caption + " kan niet gewijzigd worden.");
        } else if (!stored_ && keyText && KeyInUse(*keyText, secondText)) {
            errors.push_back(prefix + Capitalised(decl.Caption) + " met " + key.Caption + " " + *keyText + " bestaat al.");
        }
    }
    for (const SubObjectDecl& sub : decl.SubObjects) {
        if (sub.Owned) {
            // An owned part of a new record is checked (and made) always, one
            // of a stored record only when it was touched.
            if (stored_ && subObjects_.count(sub.Name) == 0) continue;
            RecordObject& object = SubObject(sub);
            object.CollectErrors(errors, prefix + Capitalised(object.kind_.Decl.Caption) + ": ");
        } else if (sub.Required && !sub.Column.empty()) {
            auto made = subObjects_.find(sub.Name);
            auto link = links_.find(sub.Column);
            // A required linked part counts as present when the object made for it is stored, or,
            // when none was made, when the link read from the row holds a key.
            const bool linked = made != subObjects_.end() ? made->second->stored_
                                                           : (link != links_.end() && link->second.has_value());
            if (!linked) {
                errors.push_back(prefix + Capitalised(kind_.Owner->RequireKind(sub.Kind).Decl.Caption) + " is verplicht.");
            }
        }
    }
    for (auto& [name, lines] : collections_) {
        const server::Kind& lineKind = lines->LineKind();
        std::set<std::string> lineKeys;
        int number = 0;
        // Lines are counted from 1 in their visible order, so the number in a message matches the
        // position Item takes, not the stored position.
        for (auto& line : lines->Visible()) {
            ++number;
            line->CollectErrors(errors, prefix + Capitalised(lineKind.Decl.Caption) + " " + std::to_string(number) + ": ");
            if (lineKind.Decl.LineKey.empty()) continue;
            const Variant& lineKey = line->values_[lineKind.LineKeyIndex];
            // Line keys are compared as text and empty ones are skipped; keys "3", "5", "3" report
            // 3 once, at the third line.
            if (!lineKey.IsEmpty() && !lineKeys.insert(lineKey.AsText()).second) {
                errors.push_back(prefix + lineKind.Decl.Properties[lineKind.LineKeyIndex].Caption + " " +
                                 lineKey.AsText() + " komt meer dan eens voor.");
            }
        }
    }
    if (decl.Hooks.Check) decl.Hooks.Check(*this, errors, prefix);
}

// Builds the full error text, so it does all the database work of ErrorText.
bool RecordObject::Valid() { return ErrorText().empty(); }

// Database failures during the checks become saldo::Error with "Databasefout: " before the
// database's text; other exceptions pass through unchanged.
std::string RecordObject::ErrorText() {
    std::vector<std::string> errors;
    try {
        CollectErrors(errors, "");
    } catch (const db::Error& error) {
        throw Error(std::string("Databasefout: ") + error.what());
    }
    return Joined(errors);
}

}  // namespace saldo::server
