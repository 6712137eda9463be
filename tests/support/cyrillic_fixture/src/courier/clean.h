#pragma once
// A header of the fixture with only Latin texts: "Привет" in a comment is fine.
inline const char* kGreeting = "Hello";
