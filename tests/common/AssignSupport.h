// Proves what an object's Assign copies. A table lists its properties, each with a setter to a value other
// than the default; every one is set on a source, the source is assigned to a fresh object, and each
// getter is compared. The value-struct rows must be as many as the struct has fields, so a value added to
// the struct without a row here fails the test instead of going untested.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Converts to any field type, so that brace initialisation can count the fields of an aggregate.
struct AnyField {
    template <class U>
    operator U() const;
};

template <class T, std::size_t... I>
constexpr bool bracesTake(std::index_sequence<I...>)
{
    return requires { T{(void(I), AnyField{})...}; };
}

// The number of fields of an aggregate without nested braces (the value structs).
template <class T, std::size_t N = 0>
constexpr std::size_t FieldCount()
{
    if constexpr (bracesTake<T>(std::make_index_sequence<N + 1>{}))
        return FieldCount<T, N + 1>();
    else
        return N;
}

template <class T>
struct PropertyCase {
    std::string name;
    std::function<void(T&)> set;                   // sets a value other than the default
    std::function<bool(const T&, const T&)> same;  // both objects answer the same
};

// A property read and written through Name() and SetName(v).
#define ASSIGN_CASE(T, Name, Value)                                            \
    testsupport::PropertyCase<T>                                              \
    {                                                                         \
        #Name, [=](T& o) { o.Set##Name(Value); },                             \
            [](const T& a, const T& b) { return a.Name() == b.Name(); }       \
    }

// A switch: set to the opposite of what the object has.
#define ASSIGN_TOGGLE(T, Name) ASSIGN_CASE(T, Name, !o.Name())

// An owned bitmap: set to one of W x H pixels, compared by size.
#define ASSIGN_BITMAP(T, Name, W, H)                                                                  \
    testsupport::PropertyCase<T>                                                                     \
    {                                                                                                \
        #Name,                                                                                       \
            [](T& o) {                                                                               \
                TBitmap b;                                                                           \
                b.SetSize(W, H);                                                                     \
                o.Set##Name(b);                                                                      \
            },                                                                                       \
            [](const T& a, const T& b) {                                                             \
                return a.Name().Width() == b.Name().Width() && a.Name().Height() == b.Name().Height(); \
            }                                                                                        \
    }

// Calls the class's Assign, by reference and through TObject* where the class has both.
template <class T>
void AssignByReference(T& Target, const T& Source)
{
    Target.Assign(Source);
}

template <class T>
void AssignThroughTObject(T& Target, const T& Source)
{
    Target.Assign(static_cast<const TObject*>(&Source));
}

template <class T>
struct AssignTable {
    // One row per field of the value struct.
    std::vector<PropertyCase<T>> values;
    // Copied too, but not kept in the value struct (owned objects, values set through their setters).
    std::vector<PropertyCase<T>> alsoCopied;
    // Assign leaves these as they are.
    std::vector<PropertyCase<T>> kept;
};

// Make() gives a fresh object with its defaults; Assign(target, source) calls the class's Assign.
template <class Values, class T, class Make, class AssignFn>
void ExpectAssignCopiesEveryValue(const AssignTable<T>& table, Make make, AssignFn assign)
{
    EXPECT_EQ(table.values.size(), FieldCount<Values>())
        << "every field of the value struct needs a row in the table";
    auto source = make();
    for (const auto* list : {&table.values, &table.alsoCopied, &table.kept})
        for (const auto& c : *list) c.set(*source);
    const auto fresh = make();
    auto target = make();
    assign(*target, *source);
    for (const auto* list : {&table.values, &table.alsoCopied}) {
        for (const auto& c : *list) {
            EXPECT_FALSE(c.same(*fresh, *source)) << c.name << ": the test value must differ from the default";
            EXPECT_TRUE(c.same(*target, *source)) << c.name << " is not copied";
        }
    }
    for (const auto& c : table.kept) {
        EXPECT_FALSE(c.same(*fresh, *source)) << c.name << ": the test value must differ from the default";
        EXPECT_TRUE(c.same(*target, *fresh)) << c.name << " must stay as it was";
    }
}

// The same through both Assign overloads of a class that has them (by reference and through TObject*).
template <class Values, class T, class Make>
void ExpectBothAssignsCopyEveryValue(const AssignTable<T>& table, Make make)
{
    {
        SCOPED_TRACE("Assign(const T&)");
        ExpectAssignCopiesEveryValue<Values>(table, make, AssignByReference<T>);
    }
    {
        SCOPED_TRACE("Assign(const TObject*)");
        ExpectAssignCopiesEveryValue<Values>(table, make, AssignThroughTObject<T>);
    }
}

}  // namespace testsupport
