/*
 * Builds GLSL programs and keeps the linked binaries in a file between runs. Given a path, the
 * constructor asks the driver whether it offers binaries and, if so, reads the file into a map by
 * program name. Build takes a program from that map when its key matches and compiles it
 * otherwise, putting the new binary back. Save writes the map out when new binaries or damage
 * found while reading have set the changed flag, so it belongs after the last Build.
 */
#include "engine/render/detail/gl_program.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace engine::gl {
namespace {

// The file: this header, then one record a program: its name's length and name, the key, the
// driver's binary format, the binary's length and the binary (numbers as this machine stores them).
constexpr std::string_view kHeader = "posedrop programs 1\n";
constexpr std::uintmax_t kMostFileBytes = 16u << 20;
// Read takes a longer name as damage, so program names must stay within this.
constexpr uint32_t kMostNameBytes = 256;
constexpr uint32_t kMostBinaryBytes = 4u << 20;

// The reported length counts the closing zero, so the tail is trimmed after the copy. At least one
// character is allocated even when there is no log.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns a shader the caller must delete, or 0 after logging the driver's message.
GLuint Compile(std::string_view name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("the {} {} shader does not compile: {}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// FNV-1a over the parts, each ended by a zero byte.
uint64_t KeyOf(std::initializer_list<std::string_view> parts) {
    uint64_t hash = 14695981039346656037ull;
    for (const std::string_view part : parts) {
        for (const char c : part) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
        // Ending a part with a zero byte needs only the multiplication, as XOR with 0 changes
        // nothing. It keeps "ab", "c" apart from "a", "bc".
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, and a std::string cannot be built from null.
    return text ? text : "";
}

// Reads the fixed-size value at `at` and moves past it; false when the bytes run out.
template <typename T>
bool Take(const std::vector<char>& bytes, size_t& at, T& value) {
    // The offset never passes the end, so the subtraction cannot wrap. The copy goes through
    // memcpy because a value that follows a name may be unaligned.
    if (bytes.size() - at < sizeof(T)) return false;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
}

template <typename T>
void Put(std::ofstream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof(T));
}

}  // namespace

// With no path or no binary formats, binaries_ stays false and Build only compiles. The driver's
// strings go into each key, so a driver update makes the old entries miss.
ProgramCache::ProgramCache(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    binaries_ = formats > 0;
    if (!binaries_) return;
    driver_ = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) + '\n' +
              GlString(GL_SHADING_LANGUAGE_VERSION);
    Read();
}

void ProgramCache::Read() {
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) return;
    auto damaged = [this](std::string_view why) {
        Log::Warning("the program cache {} is damaged ({}); the shaders are compiled afresh", file_.string(),
                     why);
        entries_.clear();
        changed_ = true;  // written anew once the programs are built
    };
    const std::uintmax_t size = std::filesystem::file_size(file_, error);
    if (error || size > kMostFileBytes) return damaged(error ? error.message() : "larger than 16 MiB");
    std::ifstream in(file_, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return damaged("cannot be read");
    if (bytes.size() < kHeader.size() || std::string_view(bytes.data(), kHeader.size()) != kHeader)
        return damaged("not a program cache");
    // Each length is checked against its limit and the bytes left before it is used. A file of
    // only the header is an empty cache; a record cut short throws away the entries read before it
    // too.
    for (size_t at = kHeader.size(); at < bytes.size();) {
        uint32_t nameBytes = 0, binaryBytes = 0;
        Entry entry;
        if (!Take(bytes, at, nameBytes) || nameBytes == 0 || nameBytes > kMostNameBytes ||
            bytes.size() - at < nameBytes)
            return damaged("a bad name");
        std::string name(bytes.data() + at, nameBytes);
        at += nameBytes;
        if (!Take(bytes, at, entry.key) || !Take(bytes, at, entry.format) || !Take(bytes, at, binaryBytes) ||
            binaryBytes == 0 || binaryBytes > kMostBinaryBytes || bytes.size() - at < binaryBytes)
            return damaged("a bad program");
        entry.binary.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + binaryBytes));
        at += binaryBytes;
        entries_[std::move(name)] = std::move(entry);
    }
}

// The program returned belongs to the caller; the cache holds only its binary.
GLuint ProgramCache::Build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    const bool keep = binaries_ && !file_.empty();
    const uint64_t key = keep ? KeyOf({driver_, vertexSource, fragmentSource}) : 0;
    if (keep) {
        const auto found = entries_.find(name);
        // A changed shader or driver gives another key; the stale entry stays until the fresh
        // binary replaces it under the same name.
        if (found != entries_.end() && found->second.key == key) {
            const Entry& entry = found->second;
            const GLuint program = glCreateProgram();
            glProgramBinary(program, entry.format, entry.binary.data(),
                            static_cast<GLsizei>(entry.binary.size()));
            GLint ok = GL_FALSE;
            // A refused binary shows in the link status, as a failed link would.
            glGetProgramiv(program, GL_LINK_STATUS, &ok);
            if (ok == GL_TRUE) {
                ++loaded_;
                return program;
            }
            glDeleteProgram(program);  // the driver no longer takes it: compiled afresh
            // glGetError hands back one flag at a time, so the loop clears them all and a later
            // check does not see this failure.
            while (glGetError() != GL_NO_ERROR) {
            }
        }
    }

    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = vertex ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    // The hint takes effect at the next link, so it must come before glLinkProgram.
    if (keep) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Detached, the shaders' compiled forms go now rather than with the program.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("the {} shaders do not link: {}", name, InfoLog(program, true));
        glDeleteProgram(program);
        return 0;
    }
    ++compiled_;
    if (keep) {
        GLint length = 0;
        glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
        Entry entry;
        entry.key = key;
        entry.binary.resize(static_cast<size_t>(length > 0 ? length : 0));
        GLsizei got = 0;
        // A binary over the limit is not kept, since Read would reject the whole file for it. The
        // size received then stays 0, and the program is still returned.
        if (length > 0 && static_cast<uint32_t>(length) <= kMostBinaryBytes)
            glGetProgramBinary(program, length, &got, &entry.format, entry.binary.data());
        if (got > 0) {
            entry.binary.resize(static_cast<size_t>(got));
            entries_.insert_or_assign(std::string(name), std::move(entry));
            changed_ = true;
        }
    }
    return program;
}

void ProgramCache::Save() {
    if (!changed_ || file_.empty() || !binaries_) return;
    // Cleared before writing, so a failed save is not tried again until another program is
    // compiled and kept.
    changed_ = false;
    // A name of this process's own: two games started at once on one data folder each write their own
    // file, and the second rename wins whole.
    std::filesystem::path temporary = file_;
    temporary += "." + std::to_string(getpid()) + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(kHeader.data(), static_cast<std::streamsize>(kHeader.size()));
        for (const auto& [name, entry] : entries_) {
            // The fields go out in the order Read takes them; a change to one must be made in the
            // other, and in the header so that old files are turned away.
            Put(out, static_cast<uint32_t>(name.size()));
            out.write(name.data(), static_cast<std::streamsize>(name.size()));
            Put(out, entry.key);
            Put(out, entry.format);
            Put(out, static_cast<uint32_t>(entry.binary.size()));
            out.write(reinterpret_cast<const char*>(entry.binary.data()),
                      static_cast<std::streamsize>(entry.binary.size()));
        }
        // Closing flushes the last bytes, so a full disk shows up here, before the rename replaces
        // the existing file.
        out.close();
        if (!out) {
            Log::Warning("cannot write the program cache {}", file_.string());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file_, error);
    if (error) {
        Log::Warning("cannot write the program cache {}: {}", file_.string(), error.message());
        std::filesystem::remove(temporary, error);
    }
}

}  // namespace engine::gl
