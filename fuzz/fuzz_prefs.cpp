// Fuzzes the preference store's loader with arbitrary prefs.json contents. Loading must never
// crash or throw; whatever it kept (all of a good file, what still reads of a damaged one) must
// answer every getter, save, and load back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/Prefs.h"

namespace {

class MemoryFiles : public plat::FileSystem {
public:
    std::map<std::string, std::string> files;
    std::string DataDir() const override { return "/data"; }
    std::optional<std::string> Read(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    bool WriteAtomic(const std::string& path, const std::string& bytes, bool) override {
        files[path] = bytes;
        return true;
    }
    bool Rename(const std::string& from, const std::string& to) override {
        auto it = files.find(from);
        if (it == files.end()) return false;
        files[to] = it->second;
        files.erase(it);
        return true;
    }
    bool Remove(const std::string& path) override { return files.erase(path) > 0; }
    bool Exists(const std::string& path) override { return files.count(path) > 0; }
};

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryFiles fs;
    const std::string path = "/data/prefs.json";
    fs.files[path] = std::string(reinterpret_cast<const char*>(data), size);
    eng::Prefs prefs(fs, path, [](const std::string&) {});
    const bool loaded = prefs.Load();
    // A file that did not load whole is kept aside; what could be read of it stays.
    if (!loaded) Check(!fs.Exists(path) && fs.Exists(path + ".corrupt"));
    const nlohmann::json values = prefs.Snapshot();
    for (const auto& [key, v] : values.items()) {
        (void)prefs.GetInt(key, 7);
        (void)prefs.GetFloat(key, 7.f);
        (void)prefs.GetString(key, "x");
    }
    prefs.SetInt("key_fuzz", 1);
    Check(prefs.Save());
    eng::Prefs again(fs, path, [](const std::string&) {});
    Check(again.Load());
    Check(again.GetInt("key_fuzz", 0) == 1);
    Check(again.Snapshot() == prefs.Snapshot());
    return 0;
}
