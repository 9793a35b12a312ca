#pragma once
// A scripted hosting page for tests: named objects with properties, methods answered by the
// test, the callbacks the game handed in kept for the test to call at any time, scripted page
// traits, and a log of every call the game made. It is the run's page host while it lives.

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QtTest/QTest>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "net/page_host.h"

namespace ardanel::testing {

class FakePageHost final : public PageHost {
  public:
    // A method of a page object: answers the call, and may call the callback now or keep it.
    using Method = std::function<Record(const PageArgs& args, const PageCallback& callback)>;

    FakePageHost() { set_page_host(this); }
    ~FakePageHost() override { set_page_host(nullptr); }
    FakePageHost(const FakePageHost&) = delete;
    FakePageHost& operator=(const FakePageHost&) = delete;

    bool page = true;  // false plays a run without a page
    PageTraits page_traits;

    void add_object(const std::string& name) { _objects[name]; }
    void remove_object(const std::string& name) { _objects.erase(name); }
    // The page's own writes and reads of a property, not logged.
    void put(const std::string& object, const std::string& property, Record value) {
        _objects[object].properties[property] = std::move(value);
    }
    Record peek(const std::string& object, const std::string& property) const {
        const auto o = _objects.find(object);
        if (o == _objects.end()) return Record();
        const auto p = o->second.properties.find(property);
        return p == o->second.properties.end() ? Record() : p->second;
    }
    // What running a script answers (a page query such as whether the page is hidden);
    // unscripted, every script answers null.
    void on_script(std::function<Record(const std::string& source)> answer) {
        _script = std::move(answer);
    }
    // A method not scripted answers null and keeps its callback.
    void on(const std::string& object, const std::string& method, Method answer) {
        _objects[object].methods[method] = std::move(answer);
    }
    // Every callback the game handed to a method, oldest first.
    const std::vector<PageCallback>& callbacks(const std::string& object,
                                               const std::string& method) const {
        static const std::vector<PageCallback> none;
        const auto it = _callbacks.find({object, method});
        return it == _callbacks.end() ? none : it->second;
    }
    // Calls the newest callback handed to a method with these arguments; false when there is
    // none.
    bool answer_last(const std::string& object, const std::string& method, const PageArgs& args) {
        const std::vector<PageCallback>& kept = callbacks(object, method);
        if (kept.empty()) return false;
        const PageCallback callback = kept.back();
        callback(args);
        return true;
    }

    // The log, one line per call: "script <source>", "has <object>", "get <object>.<property>",
    // "set <object>.<property> = <json>", "call <object>.<method>(<json args>[, callback])".
    // With a beginning ("call", "set ArdanelLogin", ...), only the lines that begin with it.
    std::vector<std::string> lines(const std::string& kind = {}) const {
        if (kind.empty()) return _log;
        std::vector<std::string> out;
        for (const std::string& line : _log) {
            if (line.rfind(kind, 0) == 0) out.push_back(line);
        }
        return out;
    }
    void clear_log() { _log.clear(); }

    bool has_page() const override { return page; }
    Record run_script(const std::string& source) override {
        _log.push_back("script " + source);
        return page && _script ? _script(source) : Record();
    }
    bool has_object(const std::string& object) const override {
        _log.push_back("has " + object);
        return page && _objects.count(object) > 0;
    }
    Record get_property(const std::string& object, const std::string& property) const override {
        _log.push_back("get " + object + "." + property);
        return page ? peek(object, property) : Record();
    }
    void set_property(const std::string& object, const std::string& property,
                      const Record& value) override {
        _log.push_back("set " + object + "." + property + " = " + dump_json(value));
        if (page && _objects.count(object)) put(object, property, value);
    }
    Record call(const std::string& object, const std::string& method, const PageArgs& args,
                PageCallback callback) override {
        std::string line = "call " + object + "." + method + "(";
        for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + dump_json(args[i]);
        if (callback) line += args.empty() ? "callback" : ", callback";
        _log.push_back(line + ")");
        const auto o = _objects.find(object);
        if (!page || o == _objects.end()) return Record();
        if (callback) _callbacks[{object, method}].push_back(callback);
        const auto m = o->second.methods.find(method);
        return m == o->second.methods.end() ? Record() : m->second(args, callback);
    }
    PageTraits traits() const override { return page ? page_traits : PageTraits{}; }

  private:
    struct Object {
        std::map<std::string, Record> properties;
        std::map<std::string, Method> methods;
    };
    std::map<std::string, Object> _objects;
    std::function<Record(const std::string&)> _script;
    std::map<std::pair<std::string, std::string>, std::vector<PageCallback>> _callbacks;
    mutable std::vector<std::string> _log;
};

// Waits at most a few seconds for a task that may hang on a page answer never given, so that a
// broken bridge fails its test instead of stalling the run; a task left waiting gives T{}.
template <typename T>
T finish(QCoro::Task<T>& task, int ms = 5000) {
    const bool ready = QTest::qWaitFor([&] { return task.isReady(); }, ms);
    EXPECT_TRUE(ready) << "the task is still waiting";
    if constexpr (std::is_void_v<T>) {
        if (ready) QCoro::waitFor(task);
    } else {
        return ready ? QCoro::waitFor(task) : T{};
    }
}
template <typename T>
T finish(QCoro::Task<T>&& task, int ms = 5000) {
    return finish(task, ms);
}

}  // namespace ardanel::testing
