// Any save file text either decodes into the table or fails with a CryptoError that leaves the
// table as it was; a decoded table, once settled, encodes and decodes back to the same dump. The first byte
// picks the input's form: the file text itself, or clear bytes enciphered first, which reach the UTF-16 and
// dump parsing behind the cipher.

#include <cstdint>
#include <cstdlib>
#include <string>
#include "FuzzCheck.hpp"

#include "FuzzStore.hpp"
#include "engine/services/Crypto.hpp"
#include "game/progress/EncDec.hpp"
#include "game/progress/GameServicesTrain.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzStore fuzzStore;
    static const EncDec::KeyAndIV derived = [] {
        GameServicesTrain::PREFS_NAME = "VelmoraQuistSalt";
        EncDec::salt = "Qorbel Dastin";
        return EncDec::deriveKeyAndIV(GameServicesTrain::PREFS_NAME);
    }();
    if (size == 0) return 0;
    std::string text;
    if (data[0] % 2 == 0) {
        text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        fw::Bytes cipher = fw::Crypto::aes256CbcEncrypt({data + 1, size - 1}, derived.key, derived.iv);
        text = fw::Crypto::base64Encode(cipher);
    }

    PlayerPrefsCustom::parse("before\t1\n");
    try {
        GameServicesTrain::decodeAppState(text);
    } catch (const fw::CryptoError&) {
        fuzzCheck(PlayerPrefsCustom::dump() == "before\t1\n");
        return 0;
    }
    // An entry whose piece lost its extra parts may turn blank and drop out once; after that the
    // table is settled.
    GameServicesTrain::decodeAppState(GameServicesTrain::encodeAppState());
    const std::string settled = PlayerPrefsCustom::dump();
    GameServicesTrain::decodeAppState(GameServicesTrain::encodeAppState());
    fuzzCheck(PlayerPrefsCustom::dump() == settled);
    return 0;
}
