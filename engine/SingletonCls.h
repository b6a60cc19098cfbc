#pragma once

namespace ShareCode {

// Second base of a singleton class T: publishes the object in a slot of T's own
// while it lives. The owner creates the object; this never creates one.
template <typename T>
class SingletonCls
{
public:
    static T *instance() { return s_instance; }

protected:
    SingletonCls() { s_instance = static_cast<T *>(this); }
    ~SingletonCls()
    {
        if (s_instance == static_cast<T *>(this))
            s_instance = nullptr;
    }
    SingletonCls(const SingletonCls &) = delete;
    SingletonCls &operator=(const SingletonCls &) = delete;

private:
    static inline T *s_instance = nullptr;
};

} // namespace ShareCode
