// The Java bridge: classes by name, static fields, instance methods by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv {

class JavaObject;
using JavaObjectPtr = std::shared_ptr<JavaObject>;
using JavaValue = std::variant<std::monostate, int, bool, std::string, JavaObjectPtr>;

// Every bridge failure (missing class, field or method, a wrong argument type,
// an exception on the Java side). Callers let it pass: it ends the calling step.
class JavaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JavaObject {
 public:
  virtual ~JavaObject() = default;
  // Throws JavaError when the method is missing.
  virtual JavaValue call(std::string_view method, const std::vector<JavaValue>& args) = 0;
  // An instance field (a package info's "versionName"). Throws JavaError when missing.
  virtual JavaValue getField(std::string_view field);
};

class JavaClass {
 public:
  virtual ~JavaClass() = default;
  // Throws JavaError when the field is missing.
  virtual JavaValue getStatic(std::string_view field) = 0;
};

// A Java object made of named methods, for the desktop stand-ins and test fakes.
class MethodTableObject : public JavaObject {
 public:
  using Method = std::function<JavaValue(const std::vector<JavaValue>&)>;
  void define(std::string name, Method m) { methods_[std::move(name)] = std::move(m); }
  void defineField(std::string name, JavaValue v) { fields_[std::move(name)] = std::move(v); }
  JavaValue call(std::string_view method, const std::vector<JavaValue>& args) override;
  JavaValue getField(std::string_view field) override;

 private:
  std::map<std::string, Method, std::less<>> methods_;
  std::map<std::string, JavaValue, std::less<>> fields_;
};

// A class whose static fields are fixed values.
class FieldTableClass : public JavaClass {
 public:
  void define(std::string field, JavaValue v) { fields_[std::move(field)] = std::move(v); }
  JavaValue getStatic(std::string_view field) override;

 private:
  std::map<std::string, JavaValue, std::less<>> fields_;
};

class JavaBridge {
 public:
  void registerClass(std::string name, std::shared_ptr<JavaClass> cls);
  void unregisterClass(std::string_view name);
  // Throws JavaError when no class has that name.
  [[nodiscard]] std::shared_ptr<JavaClass> findClass(std::string_view name) const;

 private:
  std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes_;
};

// Typed helpers over JavaValue; a value of another type throws JavaError.
int javaInt(const JavaValue& v);
bool javaBool(const JavaValue& v);
std::string javaString(const JavaValue& v);
JavaObjectPtr javaObject(const JavaValue& v);

}  // namespace qv
