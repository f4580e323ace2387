#pragma once

#include <map>
#include <string>
#include <string_view>

#include "framework/core/SingletonComponent.h"

namespace KW {

/// The scramble that game data of format 1 has on top of packed text. Its first use needs an instance, whose alphabets
/// then hold for the life of the process. Other characters stay as they are.
class SubstitutionCipher : public SingletonComponent<SubstitutionCipher> {
public:
    using CharMap = std::map<char, char>;

    static void Describe(Engine::Type<SubstitutionCipher>& type);

    static std::string Encrypt(std::string_view input);
    static std::string Decrypt(std::string_view input);
    static std::string SwapChars(std::string_view input, const CharMap& map);

    /// The same characters in two orders, which must be the server's.
    std::string m_source = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    std::string m_dest = "K3M6hcWntdAYBQfUL4/rvsVqeS5RuzJIymo+92OHk1wjxP7abFCNg8lXGi0ED=ZTp";
};

}  // namespace KW
