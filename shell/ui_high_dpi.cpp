#include "shell/ui_high_dpi.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vexa::ui_high_dpi {

#ifdef Q_OS_WIN
namespace {
// Looked up at run time: older Windows versions lack some of these calls,
// and a missing one is simply skipped.
template <typename Fn>
Fn lookup(const wchar_t *library, const char *name)
{
    HMODULE module = LoadLibraryW(library);
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(module, name))) : nullptr;
}
using SetAwareFn = BOOL(WINAPI *)();
using SetAwarenessFn = HRESULT(WINAPI *)(int);
// Returns the scale as a percentage (100, 125, 150, ...).
using ScaleFactorFn = int(WINAPI *)(int);
} // namespace
#endif

std::optional<double> main(long long mode)
{
#ifdef Q_OS_WIN
    if (mode == 1) {
        if (auto fn = lookup<SetAwareFn>(L"user32.dll", "SetProcessDPIAware"))
            fn();
    } else if (mode >= 2 && mode <= 4) {
        if (auto fn = lookup<SetAwarenessFn>(L"shcore.dll", "SetProcessDpiAwareness"))
            fn(mode == 2 ? 1 : 2);
        if (mode == 4) {
            if (auto fn = lookup<ScaleFactorFn>(L"shcore.dll", "GetScaleFactorForDevice")) {
                const int percent = fn(0);
                if (percent > 0)
                    return percent / 75.0;
            }
        }
    }
#else
    Q_UNUSED(mode);
#endif
    return std::nullopt;
}

} // namespace vexa::ui_high_dpi
