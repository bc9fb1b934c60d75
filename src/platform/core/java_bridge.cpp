// Lookup and the typed accessors of the Java bridge.
#include "platform/core/java_bridge.h"

namespace qv {

// Resolves names to Java-like values: the bridge hands out a class, the class yields static
// values, and an object among those takes calls and field reads. A failed look-up throws JavaError
// carrying the Java error's name and the missing key. The typed helpers at the end unwrap a
// JavaValue.
JavaValue MethodTableObject::call(std::string_view method, const std::vector<JavaValue>& args) {
  auto it = methods_.find(method);
  if (it == methods_.end()) throw JavaError("java.lang.NoSuchMethodError: " + std::string(method));
  return it->second(args);
}

JavaValue JavaObject::getField(std::string_view field) {
  throw JavaError("java.lang.NoSuchFieldError: " + std::string(field));
}

JavaValue MethodTableObject::getField(std::string_view field) {
  auto it = fields_.find(field);
  if (it == fields_.end()) return JavaObject::getField(field);
  return it->second;
}

JavaValue FieldTableClass::getStatic(std::string_view field) {
  auto it = fields_.find(field);
  if (it == fields_.end()) throw JavaError("java.lang.NoSuchFieldError: " + std::string(field));
  return it->second;
}

// A second registration under a name replaces the class; whoever still holds the old pointer keeps
// that class alive.
void JavaBridge::registerClass(std::string name, std::shared_ptr<JavaClass> cls) {
  classes_[std::move(name)] = std::move(cls);
}

void JavaBridge::unregisterClass(std::string_view name) {
  auto it = classes_.find(name);
  if (it != classes_.end()) classes_.erase(it);
}

std::shared_ptr<JavaClass> JavaBridge::findClass(std::string_view name) const {
  auto it = classes_.find(name);
  if (it == classes_.end()) throw JavaError("java.lang.ClassNotFoundException: " + std::string(name));
  return it->second;
}

// Nothing is converted: a JavaValue holding true is a bool, so it throws here.
int javaInt(const JavaValue& v) {
  if (auto* p = std::get_if<int>(&v)) return *p;
  throw JavaError("expected a Java int");
}
bool javaBool(const JavaValue& v) {
  if (auto* p = std::get_if<bool>(&v)) return *p;
  throw JavaError("expected a Java boolean");
}
std::string javaString(const JavaValue& v) {
  if (auto* p = std::get_if<std::string>(&v)) return *p;
  throw JavaError("expected a Java String");
}
// A null pointer of the right type throws too, so a caller can use the result without testing it.
JavaObjectPtr javaObject(const JavaValue& v) {
  if (auto* p = std::get_if<JavaObjectPtr>(&v); p && *p) return *p;
  throw JavaError("expected a Java object");
}

}  // namespace qv
