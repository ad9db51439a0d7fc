#pragma once
// The language library: a text file of sections ("[QuelboMainApp]") and
// "KEY=text" lines in the system code page, loaded under an application key
// and asked for the text of a key. The program hands its texts across as
// UTF-16; here they are UTF-8 on both sides.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat::language {

// Reads the file (a Windows path) and keeps its texts under the application
// key, replacing what that key held. 1 when the file was read, 0 otherwise.
int32_t LoadLanguageFile(std::string_view applicationKey, std::string_view filePath);

// The text of a key in a section, both without regard to case; "" when the
// loaded files hold none. The two further texts are passed through unused,
// as the library's callers give them.
std::string GetString(std::string_view section, std::string_view key, std::string_view text3 = {},
                      std::string_view text4 = {});

// Forgets every loaded file (tests).
void reset();

}  // namespace plat::language
