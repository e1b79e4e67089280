#pragma once

// A record's fields as the reference reads them: for each, its key (a dotted
// path into nested objects), the rule it is read by and its default, and the
// member of the app's record it must equal. The reference reads the same
// object once to learn whether the record is refused (a required field
// missing, a value of the wrong kind where the rule refuses it), then, when
// both accept it, compares each field.

#include "reference/reading.h"

#include <functional>
#include <memory>

namespace ref {

// One reading of an object against one record of the app (none: only
// whether the reference refuses it).
struct Reading
{
    Check *check = nullptr;
    std::string where;
    bool refused = false;

    bool comparing() const { return check != nullptr; }
    void refuse() { refused = true; }
    template <typename A, typename W> void same(const char *field, const A &app, const W &want)
    {
        check->same(where + '.' + field, app, want);
    }
};

template <typename T> class Desc
{
public:
    // Reads `o` into the reading; `app` is the app's record when comparing.
    using Field = std::function<void(const QJsonObject &o, const T *app, Reading &r)>;

    explicit Desc(const char *name)
        : m_name(name)
    {
    }
    const char *name() const { return m_name; }

    // The reference refuses the object.
    bool refuses(const QJsonObject &o) const
    {
        Reading r;
        for (const Field &f : m_fields)
            f(o, nullptr, r);
        return r.refused;
    }

    // The app's reading of `o` (none: refused) agrees with the reference.
    void check(const QJsonObject &o, const std::optional<T> &app, Check &c, const std::string &where) const
    {
        const bool refused = refuses(o);
        if (refused != !app.has_value())
            c.fail(where + ' ' + m_name, app ? "read" : "refused", refused ? "refused" : "read");
        if (app)
            compare(o, *app, c, where);
    }
    void compare(const QJsonObject &o, const T &app, Check &c, const std::string &where) const
    {
        Reading r;
        r.check = &c;
        r.where = where.empty() ? std::string(m_name) : where;
        for (const Field &f : m_fields)
            f(o, &app, r);
    }

    Desc &field(Field f)
    {
        m_fields.append(std::move(f));
        return *this;
    }

    // A field computed from the whole object by a rule of its own.
    template <typename M, typename Rule> Desc &custom(const char *name, M T::*member, Rule rule)
    {
        return field([=](const QJsonObject &o, const T *app, Reading &r) {
            const M want = rule(o, r);
            if (app)
                r.same(name, app->*member, want);
        });
    }

    // Texts. `text`: a text, else the default. `textOpt`: a text, else none.
    // `strictText`: a text, none when absent or null, refused otherwise.
    // `requiredText`: a text, refused otherwise.
    Desc &text(const char *path, QString T::*m, const QString &def = {})
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::text(at(o, QString::fromLatin1(path))).value_or(def);
        });
    }
    Desc &textOpt(const char *path, std::optional<QString> T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::text(at(o, QString::fromLatin1(path)));
        });
    }
    Desc &strictText(const char *path, std::optional<QString> T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &r) { return strict(o, path, r); });
    }
    Desc &strictText(const char *path, QString T::*m, const QString &def = {})
    {
        return custom(path, m,
                      [=](const QJsonObject &o, Reading &r) { return strict(o, path, r).value_or(def); });
    }
    // A key read only for its kind: a text or no value, refused otherwise.
    Desc &strictTextUnkept(const char *path)
    {
        return field([=](const QJsonObject &o, const T *, Reading &r) { (void)strict(o, path, r); });
    }
    Desc &requiredText(const char *path, QString T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &r) {
            const std::optional<QString> t = ref::text(at(o, QString::fromLatin1(path)));
            if (!t)
                r.refuse();
            return t.value_or(QString());
        });
    }
    Desc &written(const char *path, std::optional<QString> T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::written(at(o, QString::fromLatin1(path)));
        });
    }
    Desc &written(const char *path, QString T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::written(at(o, QString::fromLatin1(path))).value_or(QString());
        });
    }

    // Ids: required (refused without one), or none / empty without one.
    Desc &requiredId(const char *path, QString T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &r) {
            const std::optional<QString> v = ref::id(at(o, QString::fromLatin1(path)));
            if (!v)
                r.refuse();
            return v.value_or(QString());
        });
    }
    Desc &idOpt(const char *path, std::optional<QString> T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::id(at(o, QString::fromLatin1(path)));
        });
    }
    Desc &idOr(const char *path, QString T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::id(at(o, QString::fromLatin1(path))).value_or(QString());
        });
    }

    // Numbers by the records' rule: a value of the wrong kind refuses the record.
    Desc &number(const char *path, double T::*m, double def = 0)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &r) {
            return ruled(ref::number, o, path, r).value_or(def);
        });
    }
    Desc &numberOpt(const char *path, std::optional<double> T::*m)
    {
        return custom(path, m,
                      [=](const QJsonObject &o, Reading &r) { return ruled(ref::number, o, path, r); });
    }
    Desc &whole(const char *path, qint64 T::*m, qint64 def = 0)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &r) {
            const std::optional<double> d = ruled(ref::whole, o, path, r);
            return d ? qint64(*d) : def;
        });
    }
    Desc &wholeOpt(const char *path, std::optional<qint64> T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &r) {
            const std::optional<double> d = ruled(ref::whole, o, path, r);
            return d ? std::optional<qint64>(qint64(*d)) : std::nullopt;
        });
    }

    // Numbers of the strict readers: a JSON number, its fraction dropped
    // (jsonWhole) or refused (integral); another kind refuses the record.
    Desc &jsonWhole(const char *path, qint64 T::*m, qint64 def = 0)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &r) {
            const std::optional<double> d = ruled(ref::jsonWhole, o, path, r);
            return d ? qint64(*d) : def;
        });
    }
    Desc &jsonWholeOpt(const char *path, std::optional<qint64> T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &r) {
            const std::optional<double> d = ruled(ref::jsonWhole, o, path, r);
            return d ? std::optional<qint64>(qint64(*d)) : std::nullopt;
        });
    }
    // A key read only for its kind.
    Desc &jsonWholeUnkept(const char *path)
    {
        return field(
            [=](const QJsonObject &o, const T *, Reading &r) { (void)ruled(ref::jsonWhole, o, path, r); });
    }
    Desc &integral(const char *path, qint64 T::*m, qint64 def = 0)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &r) {
            const std::optional<double> d = ruled(ref::integral, o, path, r);
            return d ? qint64(*d) : def;
        });
    }

    // The lenient numbers: a JSON number, else the default (or none).
    Desc &looseNumber(const char *path, double T::*m, double def = 0)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::looseNumber(at(o, QString::fromLatin1(path))).value_or(def);
        });
    }
    Desc &looseNumberOpt(const char *path, std::optional<double> T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::looseNumber(at(o, QString::fromLatin1(path)));
        });
    }
    Desc &looseInteger(const char *path, qint64 T::*m, qint64 def = 0)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::looseInteger(at(o, QString::fromLatin1(path))).value_or(def);
        });
    }
    Desc &looseIntegerOpt(const char *path, std::optional<qint64> T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::looseInteger(at(o, QString::fromLatin1(path)));
        });
    }

    // Flags: lenient (another kind is the default), true only for exactly
    // true, or strict (another kind refuses the record).
    Desc &flag(const char *path, bool T::*m, bool def = false)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::flag(at(o, QString::fromLatin1(path))).value_or(def);
        });
    }
    Desc &isTrue(const char *path, bool T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::flag(at(o, QString::fromLatin1(path))).value_or(false);
        });
    }
    Desc &strictFlag(const char *path, bool T::*m, bool def = false)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &r) {
            const QJsonValue v = at(o, QString::fromLatin1(path));
            if (!absent(v) && !v.isBool())
                r.refuse();
            return ref::flag(v).value_or(def);
        });
    }
    Desc &flagOpt(const char *path, std::optional<bool> T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::flag(at(o, QString::fromLatin1(path)));
        });
    }
    // A text that is exactly `value`.
    Desc &textIs(const char *path, const char *value, bool T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::text(at(o, QString::fromLatin1(path))) == QString::fromUtf8(value);
        });
    }

    // Times: an ISO-8601 text as a time; anything else none.
    Desc &time(const char *path, std::optional<QDateTime> T::*m)
    {
        return custom(path, m, [=](const QJsonObject &o, Reading &) {
            return ref::isoTime(at(o, QString::fromLatin1(path)));
        });
    }

private:
    static std::optional<QString> strict(const QJsonObject &o, const char *path, Reading &r)
    {
        const QJsonValue v = at(o, QString::fromLatin1(path));
        if (!absent(v) && !v.isString())
            r.refuse();
        return ref::text(v);
    }
    static std::optional<double> ruled(Number (*rule)(const QJsonValue &), const QJsonObject &o,
                                       const char *path, Reading &r)
    {
        const Number n = rule(at(o, QString::fromLatin1(path)));
        if (n.state == Number::Wrong)
            r.refuse();
        if (n.state != Number::Read)
            return std::nullopt;
        return n.value;
    }

    const char *m_name;
    QList<Field> m_fields;
};

// Lists of nested records under a key, by how an element that cannot be
// read counts: it refuses the parent (every element must be an object the
// nested reader accepts), or only an element that is no object is skipped,
// or every element that cannot be read is skipped.
enum class Elements { RefuseParent, SkipNonObjects, SkipUnreadable };

// The elements the nested reader keeps, or none when the parent is refused.
template <typename N>
std::optional<QList<QJsonObject>> kept(const QJsonArray &list, const Desc<N> &nested, Elements rule)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : list) {
        if (!v.isObject()) {
            if (rule == Elements::RefuseParent)
                return std::nullopt;
            continue;
        }
        if (nested.refuses(v.toObject())) {
            if (rule != Elements::SkipUnreadable)
                return std::nullopt;
            continue;
        }
        out.append(v.toObject());
    }
    return out;
}

// The app's list agrees with the kept elements, one by one.
template <typename N>
void sameList(const QList<QJsonObject> &want, const QList<N> &app, const Desc<N> &nested, Check &c,
              const std::string &where)
{
    if (want.size() != app.size())
        c.fail(where + " size", std::to_string(app.size()), std::to_string(want.size()));
    for (qsizetype i = 0; i < want.size(); ++i)
        nested.compare(want.at(i), app.at(i), c, where + '[' + std::to_string(i) + ']');
}

// A list member of T read with `nested`: absent or of another kind reads
// as empty, or (strictList) refuses the record when of another kind.
template <typename T, typename N>
typename Desc<T>::Field listOf(const char *path, QList<N> T::*m, const Desc<N> &nested, Elements rule,
                               bool strictList = false)
{
    return [=, &nested](const QJsonObject &o, const T *app, Reading &r) {
        const QJsonValue v = at(o, QString::fromLatin1(path));
        if (strictList && !absent(v) && !v.isArray()) {
            r.refuse();
            return;
        }
        const std::optional<QList<QJsonObject>> want = kept(v.toArray(), nested, rule);
        if (!want) {
            r.refuse();
            return;
        }
        if (app)
            sameList(*want, app->*m, nested, *r.check, r.where + '.' + path);
    };
}

// A record nested in T and read from the same object (`path` empty) or
// from the object under `path`; the nested reader's refusal refuses T.
template <typename T, typename N>
typename Desc<T>::Field sameObject(const char *path, N T::*m, const Desc<N> &nested)
{
    return [=, &nested](const QJsonObject &o, const T *app, Reading &r) {
        const QJsonObject inner = *path ? objectAt(o, QString::fromLatin1(path)) : o;
        if (nested.refuses(inner)) {
            r.refuse();
            return;
        }
        if (app)
            nested.compare(inner, app->*m, *r.check, r.where + '.' + (*path ? path : nested.name()));
    };
}

// An optional record under `path`: present only when the value there is an
// object; one the nested reader refuses refuses T.
template <typename T, typename N>
typename Desc<T>::Field objectOpt(const char *path, std::optional<N> T::*m, const Desc<N> &nested)
{
    return [=, &nested](const QJsonObject &o, const T *app, Reading &r) {
        const QJsonValue v = at(o, QString::fromLatin1(path));
        if (v.isObject() && nested.refuses(v.toObject())) {
            r.refuse();
            return;
        }
        if (!app)
            return;
        const std::optional<N> &got = app->*m;
        if (got.has_value() != v.isObject())
            r.check->fail(r.where + '.' + path, got ? "present" : "none", v.isObject() ? "present" : "none");
        if (got)
            nested.compare(v.toObject(), *got, *r.check, r.where + '.' + path);
    };
}

} // namespace ref
