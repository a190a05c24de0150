#pragma once
// The number of members of an aggregate, at compile time: the largest N for which the
// type can be brace-initialised from N values. The snapshot's description of the state
// checks it against the members it describes, so that a member added to one of the
// state's structs fails the build until the description names it.

#include <cstddef>

namespace candil {

namespace field_count_detail {
// Converts to any member type; only ever named in unevaluated contexts.
struct AnyMember {
  template <typename T>
  operator T() const;  // NOLINT(google-explicit-constructor): that is its whole point
};
}  // namespace field_count_detail

template <typename T, typename... Members>
constexpr std::size_t FieldCount() {
  using field_count_detail::AnyMember;
  if constexpr (requires { T{Members{}..., AnyMember{}}; }) {
    return FieldCount<T, Members..., AnyMember>();
  } else {
    return sizeof...(Members);
  }
}

}  // namespace candil
