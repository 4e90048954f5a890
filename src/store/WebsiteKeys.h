#pragma once

namespace quorvel::websiteKeys {

// Keys of a website's settings section that more than one store class reads.
inline constexpr const char *password = "JMPassword"; // scrambled
// Passwords of older versions were kept in plain text under this key.
inline constexpr const char *legacyPassword = "Password";
// The website's own id, naming its password's entry in the desktop keyring.
inline constexpr const char *keyringId = "KeyringId";

} // namespace quorvel::websiteKeys
