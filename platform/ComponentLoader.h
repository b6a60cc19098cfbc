#pragma once

#include <QString>
#include <QtGlobal>

// What a component module exports: a function, cast back to its own type by
// the caller that knows it.
using ComponentExport = void (*)();

// Loads the maker's components by file name. The program's own built-in
// components answer by default; tests install another loader to stand in for
// a missing component, a missing export or a recording one.
class IComponentLoader
{
public:
    virtual ~IComponentLoader() = default;
    // A module handle, 0 when the component cannot be loaded.
    virtual quintptr load(const QString &strFileName) = 0;
    // The named export, null when the module has none.
    virtual ComponentExport resolve(quintptr nModule, const char *lpExportName) = 0;
    virtual void unload(quintptr nModule) = 0;
};

// File names the built-in components answer to.
inline constexpr char kBuiltinServiceFile[] = "TarvService.dll";
inline constexpr char kRatingComponentFile[] = "TarvLY.dll";
inline constexpr char kCrashCatchFile[] = "catchhelper.dll";
inline constexpr char kAdvertComponentFile[] = "adv.dll";

// The loader in use; setComponentLoader(nullptr) restores the built-in one.
IComponentLoader *componentLoader();
void setComponentLoader(IComponentLoader *lpLoader);

// The named export of a module loaded by the loader in use, as the function
// type the caller knows it by; null when the module has none.
template <typename TFunction>
TFunction resolveComponentExport(quintptr nModule, const char *lpExportName)
{
    return reinterpret_cast<TFunction>(componentLoader()->resolve(nModule, lpExportName));
}
