#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

/// The Java side threw, a member was missing, or a value was null or of another type.
class JavaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A Java object or class. What it points at is the bridge's business; the last copy releases it.
using JavaReference = std::shared_ptr<void>;

/// An argument or a result of a Java call. Null by default. Every operation may throw `JavaError`.
class JavaValue {
public:
    using Array = std::vector<JavaValue>;
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, Array,
                                 JavaReference>;

    JavaValue() = default;
    JavaValue(bool value) : m_storage(value) {}
    JavaValue(std::int32_t value) : m_storage(value) {}
    JavaValue(std::int64_t value) : m_storage(value) {}
    JavaValue(float value) : m_storage(value) {}
    JavaValue(double value) : m_storage(value) {}
    JavaValue(std::string text) : m_storage(std::move(text)) {}
    JavaValue(const char* text) : m_storage(std::string(text)) {}
    explicit JavaValue(Array elements) : m_storage(std::move(elements)) {}
    explicit JavaValue(JavaReference reference) : m_storage(std::move(reference)) {}

    /// On a class, these reach its static members.
    template <class... Args>
    JavaValue Call(std::string_view method, const Args&... args) const {
        return Invoke(method, Array{JavaValue(args)...});
    }
    JavaValue Field(std::string_view name) const;

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_storage); }
    /// A null string reads as empty.
    std::string Text() const { return IsNull() ? std::string() : As<std::string>(); }
    template <class T>
    T As() const {
        if (const T* value = std::get_if<T>(&m_storage)) return *value;
        throw JavaError("Java value is null or of another type");
    }
    const Storage& Contents() const { return m_storage; }

private:
    JavaValue Invoke(std::string_view method, const Array& args) const;

    Storage m_storage;
};

/// The way into Android's Java classes. The desktop has none, and its bridge fails every call with `JavaError`.
class IAndroidBridge {
public:
    virtual ~IAndroidBridge() = default;

    virtual JavaValue CurrentActivity() = 0;
    /// By dotted name, such as "android.os.Build$VERSION".
    virtual JavaValue FindClass(std::string_view name) = 0;
    virtual JavaValue NewObject(std::string_view className, const JavaValue::Array& args) = 0;
    virtual JavaValue Call(const JavaReference& target, std::string_view method, const JavaValue::Array& args) = 0;
    virtual JavaValue GetField(const JavaReference& target, std::string_view name) = 0;
};

IAndroidBridge& AndroidBridge();
void SetAndroidBridge(std::shared_ptr<IAndroidBridge> bridge);

inline JavaValue JavaClass(std::string_view name) { return AndroidBridge().FindClass(name); }
inline JavaValue AndroidActivity() { return AndroidBridge().CurrentActivity(); }

}  // namespace Engine
