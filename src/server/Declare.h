// Short hands for the declarations of the catalogue, so that a kind reads
// as a table of its properties.
#pragma once

#include "server/Catalogue.h"

namespace saldo::server::declare {

inline PropertyDecl Property(std::string name, std::string column, ValueType type, std::string caption,
                             int length = 0) {
    PropertyDecl property;
    property.Name = std::move(name);
    property.Column = std::move(column);
    property.Type = type;
    property.Caption = std::move(caption);
    property.Length = length;
    return property;
}

inline PropertyDecl Text(std::string name, std::string column, int length, std::string caption) {
    return Property(std::move(name), std::move(column), ValueType::Text, std::move(caption), length);
}
inline PropertyDecl Integer(std::string name, std::string column, std::string caption) {
    return Property(std::move(name), std::move(column), ValueType::Integer, std::move(caption));
}
inline PropertyDecl Double(std::string name, std::string column, std::string caption) {
    return Property(std::move(name), std::move(column), ValueType::Double, std::move(caption));
}
inline PropertyDecl Amount(std::string name, std::string column, std::string caption) {
    return Property(std::move(name), std::move(column), ValueType::Currency, std::move(caption));
}
inline PropertyDecl Date(std::string name, std::string column, std::string caption) {
    return Property(std::move(name), std::move(column), ValueType::Date, std::move(caption));
}
inline PropertyDecl Boolean(std::string name, std::string column, std::string caption) {
    PropertyDecl property = Property(std::move(name), std::move(column), ValueType::Boolean, std::move(caption));
    property.Default = "N";
    return property;
}
// A property whose value is a code of a code table.
inline PropertyDecl Code(std::string name, std::string column, std::string table, std::string caption) {
    PropertyDecl property = Text(std::move(name), std::move(column), 20, std::move(caption));
    property.CodeTable = std::move(table);
    return property;
}

inline PropertyDecl Required(PropertyDecl property) {
    property.Required = true;
    return property;
}
inline PropertyDecl WithDefault(PropertyDecl property, std::string stored) {
    property.Default = std::move(stored);
    return property;
}

// A property whose value is the key of a record of `kind`.
inline PropertyDecl References(PropertyDecl property, std::string kind) {
    property.RefersTo = std::move(kind);
    return property;
}
// A property of a filter kind and how it restricts the filtered records.
inline PropertyDecl Compared(PropertyDecl property, FilterComparison comparison) {
    property.Comparison = comparison;
    return property;
}

enum class Link { Plain, Required, Optional };

// A record referred to by its key in `column` (see SubObjectDecl).
inline SubObjectDecl Referenced(std::string name, std::string kind, std::string column, Link link = Link::Plain) {
    SubObjectDecl sub;
    sub.Name = std::move(name);
    sub.Kind = std::move(kind);
    sub.Column = std::move(column);
    sub.Owned = false;
    sub.Required = link == Link::Required;
    sub.Optional = link == Link::Optional;
    return sub;
}
// A record stored with its owner; the owner's `column` holds its key.
inline SubObjectDecl Owned(std::string name, std::string kind, std::string column) {
    SubObjectDecl sub;
    sub.Name = std::move(name);
    sub.Kind = std::move(kind);
    sub.Column = std::move(column);
    return sub;
}
// An object the owner hands out (not linked, stored by its own Update).
inline SubObjectDecl HandedOut(std::string name, std::string kind) {
    SubObjectDecl sub;
    sub.Name = std::move(name);
    sub.Kind = std::move(kind);
    sub.Owned = false;
    return sub;
}

}  // namespace saldo::server::declare
