#pragma once

namespace ShareCode {

// Second base of a singleton class T: publishes the object in a slot of T's own
// while it lives. The owner creates the object; this never creates one.
template <typename T>
class SingletonCls
{
public:
    static T *instance() { return static_cast<T *>(s_self); }

protected:
    // Only the base's own address is kept here: while this constructor and the
    // destructor run, the object is not (or no longer) a T, so it is not cast.
    SingletonCls() { s_self = this; }
    ~SingletonCls()
    {
        if (s_self == this)
            s_self = nullptr;
    }
    SingletonCls(const SingletonCls &) = delete;
    SingletonCls &operator=(const SingletonCls &) = delete;

private:
    static inline SingletonCls *s_self = nullptr;
};

} // namespace ShareCode
