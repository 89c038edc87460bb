/*
 * Implements the calls that work on handles of different kinds. Closing, duplicating and waiting
 * resolve the handle to its shared object, while the inherit flag is read and set through the
 * handle helpers. Those first three calls recognise the current-thread pseudo handle before any
 * lookup.
 */
#include "platform/kernel/kernel_handles.h"
#include "platform/winobject.h"

using namespace ykernel;

BOOL CloseHandle(HANDLE hObject) {
    if (hObject == kCurrentThread) return TRUE;
    auto object = LookupHandle(hObject);
    if (!object) return FALSE;
    if (object->GetKind() == Kind::Find) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return RemoveAnyHandle(hObject) ? TRUE : FALSE;
}

BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD, BOOL bInheritHandle, DWORD dwOptions) {
    if (hSourceProcessHandle != kCurrentProcess || hTargetProcessHandle != kCurrentProcess) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::shared_ptr<Object> object =
        hSourceHandle == kCurrentThread ? CurrentThreadObject() : LookupHandle(hSourceHandle);
    if (!object) return FALSE;
    HANDLE copy = InsertHandle(std::move(object), bInheritHandle != FALSE);
    if (!copy) return FALSE;
    // The copy already exists here, so closing the source cannot end the object's life. With a
    // null target pointer the copy is closed too, which leaves only the effect of this option.
    if (dwOptions & DUPLICATE_CLOSE_SOURCE) CloseHandle(hSourceHandle);
    if (lpTargetHandle)
        *lpTargetHandle = copy;
    else
        CloseHandle(copy);
    return TRUE;
}

BOOL GetHandleInformation(HANDLE hObject, LPDWORD lpdwFlags) {
    bool inherit = false;
    if (!HandleInherits(hObject, &inherit)) return FALSE;
    if (lpdwFlags) *lpdwFlags = inherit ? HANDLE_FLAG_INHERIT : 0;
    return TRUE;
}

BOOL SetHandleInformation(HANDLE hObject, DWORD dwMask, DWORD dwFlags) {
    // Without the inherit bit in the mask nothing changes, and the result only tells whether the
    // handle resolves.
    if (!(dwMask & HANDLE_FLAG_INHERIT)) return LookupHandle(hObject) ? TRUE : FALSE;
    return SetHandleInherits(hObject, (dwFlags & HANDLE_FLAG_INHERIT) != 0) ? TRUE : FALSE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    std::shared_ptr<Object> object =
        hHandle == kCurrentThread ? CurrentThreadObject() : LookupHandle(hHandle);
    if (!object) return WAIT_FAILED;
    return object->Wait(dwMilliseconds);
}
