/*
 * Rewrites SQL that uses ':NAME' parameters into numbered ':p1', ':p2', ... placeholders and
 * records the names, in upper case, in order of appearance. Quoted stretches, '--' comments and
 * '::' casts are copied unchanged, so a colon inside them is never taken for a parameter.
 */
#include "db/Statement.h"

#include <cctype>

namespace db::detail {

namespace {

// A name must start with a letter or underscore, so ':1' stays as plain text.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Copies a quoted stretch (a doubled quote stays inside it) and returns the
// position after it.
std::size_t CopyQuoted(const std::string& sql, std::size_t position, std::string& out) {
    // The opening character decides which quote ends the stretch, so a double quote inside single
    // quotes stays text.
    const char quote = sql[position];
    out += sql[position++];
    while (position < sql.size()) {
        out += sql[position];
        if (sql[position++] == quote) {
            // A doubled quote is an escaped quote: 'it''s' continues past the pair.
            if (position < sql.size() && sql[position] == quote) {
                out += sql[position++];
                continue;
            }
            break;
        }
    }
    // An unclosed quote runs to the end of the text.
    return position;
}

}  // namespace

ParsedSql ParseParameters(const std::string& sql) {
    ParsedSql parsed;
    std::string& out = parsed.Text;
    out.reserve(sql.size());
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            i = CopyQuoted(sql, i, out);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n') out += sql[i++];
        } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
            // Copied whole so that a cast like x::text is not read as parameter TEXT.
            out += "::";
            i += 2;
        } else if (c == ':' && i + 1 < sql.size() && IsNameStart(sql[i + 1])) {
            std::size_t end = i + 1;
            while (end < sql.size() && IsNamePart(sql[end])) ++end;
            std::string name = sql.substr(i + 1, end - i - 1);
            // Upper case makes ':id' and ':ID' the same parameter.
            for (char& letter : name) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
            parsed.Parameters.push_back(std::move(name));
            // Numbers follow the list size, so 'a = :x OR b = :x' gives ':p1' and ':p2', and both
            // entries name X.
            out += ":p" + std::to_string(parsed.Parameters.size());
            i = end;
        } else {
            out += sql[i++];
        }
    }
    return parsed;
}

}  // namespace db::detail
