// The one way to declare a published property whose accessors only store: Name() reads a field and
// SetName(Value) hands the field and the value to a store step. A setter that must do more than its class's
// store step allows is written by hand, with a comment saying why.
//
//   PROPERTY(bool, Flat, V.Flat)                                    // Flat(), SetFlat(v): stores
//   PROPERTY_STORED(TColor, Color, V.Color, setAndRepaint)          // stores through setAndRepaint
//
// Field is any member lvalue (a field, or a field of the class's value struct). Store is called as
// Store(Field, Value): a member function of the class (it may repaint or notify) or a free function.
// The macros declare public members only, so they are used inside the public part of a class.
#pragma once

#include <type_traits>

namespace property {

// How a setter takes its value: small trivially copyable values by value, everything else by reference.
template <class T>
using Arg = std::conditional_t<std::is_trivially_copyable_v<T> && sizeof(T) <= 2 * sizeof(void*), T, const T&>;

// The plain store step.
template <class Field, class Value>
void store(Field& field, const Value& value)
{
    field = value;
}

// The bodies of a class's own store steps, which name what follows a store (a repaint, an event):
//   template <class T> void storeAndNotify(T& f, const T& v) { property::storeChanged(f, v, [this] { changed(); }); }
// storeThen always runs Then; storeChanged stores and runs it only when the value differs.
template <class Field, class Value, class Then>
void storeThen(Field& field, const Value& value, Then then)
{
    field = value;
    then();
}

template <class Field, class Value, class Then>
void storeChanged(Field& field, const Value& value, Then then)
{
    if (field == value) return;
    field = value;
    then();
}

}  // namespace property

#define PROPERTY_STORED(Type, Name, Field, Store)                   \
    Type Name() const { return Field; }                             \
    void Set##Name(::property::Arg<Type> Value) { Store(Field, Value); }

#define PROPERTY(Type, Name, Field) PROPERTY_STORED(Type, Name, Field, ::property::store)
