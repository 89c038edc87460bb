/*
 * Exercises OLE and COM start-up, the task allocator, the executable type check, drop target
 * registration and data objects. The start-up tests run on threads of their own, because the
 * apartment state belongs to a thread and would otherwise carry over into other tests. The
 * drag-and-drop tests follow ownership: who holds a reference or a memory handle, and which call
 * lets it go.
 */
#include "platform/winclip.h"
#include "platform/winole.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace {

TEST(OleStartup, FirstInitialisationOwnsNestedOnesDoNot) {
    std::thread([] {
        EXPECT_EQ(OleInitialize(nullptr), S_OK);
        // S_FALSE is a success that counts as well, so it needs its own OleUninitialize before a
        // later call can give S_OK again.
        EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
        OleUninitialize();
        OleUninitialize();
        EXPECT_EQ(OleInitialize(nullptr), S_OK) << "counted down to zero";
        OleUninitialize();
    }).join();
}

TEST(OleStartup, ApartmentModelCannotChange) {
    std::thread([] {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
        EXPECT_EQ(OleInitialize(nullptr), RPC_E_CHANGED_MODE);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        // The two refused calls did not count. Only the S_OK and the S_FALSE call need undoing,
        // and after these two the thread may choose another model.
        CoUninitialize();
        CoUninitialize();
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        CoUninitialize();
    }).join();
}

TEST(OleStartup, TaskAllocatorAndDesktopFolderAreReleasable) {
    IMalloc* malloc = nullptr;
    EXPECT_EQ(CoGetMalloc(0, &malloc), E_INVALIDARG);
    ASSERT_EQ(CoGetMalloc(MEMCTX_TASK, &malloc), S_OK);
    void* block = malloc->Alloc(24);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(malloc->GetSize(block), 24u);
    EXPECT_EQ(malloc->DidAlloc(block), 1);
    // Realloc may move the block, so its result has to replace the old pointer.
    block = malloc->Realloc(block, 48);
    EXPECT_EQ(malloc->GetSize(block), 48u);
    malloc->Free(block);
    EXPECT_EQ(malloc->DidAlloc(block), 0);
    void* unknown = nullptr;
    EXPECT_EQ(malloc->QueryInterface(IID_IDropTarget, &unknown), E_NOINTERFACE);
    EXPECT_EQ(unknown, nullptr);
    malloc->Release();

    IShellFolder* desktop = nullptr;
    ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
    ASSERT_NE(desktop, nullptr);
    desktop->Release();
}

struct ExeCase {
    const char* name;
    std::vector<BYTE> bytes;
    DWORD_PTR expected;
};

// Builds just enough of an executable for the type check: an MZ header pointing to a second header
// that begins with the two signature letters. Only PE files use the subsystem and version
// arguments.
std::vector<BYTE> Executable(const char* signature, WORD subsystem, WORD major, WORD minor) {
    std::vector<BYTE> file(0x200, 0);
    file[0] = 'M';
    file[1] = 'Z';
    // The field at 0x3C holds the file offset of the second header, low byte first.
    file[0x3C] = 0x80;
    std::memcpy(&file[0x80], signature, 2);
    if (signature[0] == 'P') {
        // The optional header follows the 4-byte signature and the 20-byte file header. In it the
        // subsystem version is at 48 and 50 and the subsystem at 68.
        BYTE* optional = &file[0x80 + 24];
        std::memcpy(optional + 48, &major, 2);
        std::memcpy(optional + 50, &minor, 2);
        std::memcpy(optional + 68, &subsystem, 2);
    } else {
        // An NE header keeps the expected Windows version here, minor byte first: 0x0A and 0x03
        // make 3.10, or 0x030A.
        file[0x80 + 0x3E] = 0x0A;
        file[0x80 + 0x3F] = 0x03;
    }
    return file;
}

TEST(ShellInfo, ExecutableTypeFromTheHeaders) {
    std::vector<BYTE> dos(64, 0);
    dos[0] = 'M';
    dos[1] = 'Z';
    // The low word is the signature read low byte first, so 'P' 0x50 and 'E' 0x45 give 0x4550. The
    // high word is the version, 4.0 as 0x0400, and stays 0 for a console program. Plain DOS files
    // give just MZ, and other files 0.
    const ExeCase cases[] = {
        {"gui.exe", Executable("PE", 2, 4, 0), MAKELONG(0x4550, 0x0400)},
        {"console.exe", Executable("PE", 3, 6, 0), MAKELONG(0x4550, 0)},
        {"old.exe", Executable("NE", 0, 0, 0), MAKELONG(0x454E, 0x030A)},
        {"dos.com", dos, 0x5A4D},
        {"text.txt", std::vector<BYTE>{'h', 'i'}, 0},
    };
    for (const ExeCase& c : cases) {
        const std::string path = ytest::PrivateRoot().string() + "/" + c.name;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before its type is asked for.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
        const std::u16string wide(path.begin(), path.end());
        EXPECT_EQ(SHGetFileInfoW(wide.c_str(), 0, nullptr, 0, SHGFI_EXETYPE), c.expected) << c.name;
    }
    EXPECT_EQ(SHGetFileInfoW(u"/no/such/file.exe", 0, nullptr, 0, SHGFI_EXETYPE), 0u);
}

class CountingTarget final : public IDropTarget {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    // Counts down without deleting, since the test keeps the object on its stack. The count starts
    // at 1 for the test's own hold.
    ULONG Release() override { return --references; }
    HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT DragLeave() override { return S_OK; }
    HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
    ULONG references = 1;
};

TEST(DragAndDrop, RegistrationHoldsAReferenceUntilRevoked) {
    const HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x200000007));
    CountingTarget target;
    ASSERT_EQ(RegisterDragDrop(window, &target), S_OK);
    EXPECT_EQ(RegisterDragDrop(window, &target), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(target.references, 2u);
    IDropTarget* found = yplat::DropTargetOf(window);
    EXPECT_EQ(found, &target);
    // DropTargetOf hands out a reference of its own. The count goes from 2 to 3 and back here, and
    // revoking then brings it to 1.
    found->Release();
    EXPECT_EQ(RevokeDragDrop(window), S_OK);
    EXPECT_EQ(target.references, 1u);
    EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
    EXPECT_EQ(yplat::DropTargetOf(window), nullptr);
}

TEST(DragAndDrop, DataObjectHandsOutDropFileCopies) {
    HGLOBAL files = yplat::MakeDropFiles({u"/a/one.qxe", u"/b/two.qxe"}, {3, 4});
    IDataObject* data = yplat::CreateDataObject({{CF_HDROP, files}});
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&format), S_OK);
    FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&text), DV_E_FORMATETC);
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&format, &medium), S_OK);
    EXPECT_NE(medium.hGlobal, files);
    const SIZE_T size = GlobalSize(medium.hGlobal);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(medium.hGlobal));
    DROPFILES header;
    std::memcpy(&header, bytes, sizeof(header));
    EXPECT_EQ(header.pFiles, sizeof(DROPFILES));
    EXPECT_TRUE(header.fWide);
    EXPECT_EQ(header.pt.x, 3);
    const std::u16string names(reinterpret_cast<const char16_t*>(bytes + header.pFiles),
                               (size - header.pFiles) / 2);
    // Each name ends in a null and one more null ends the list: 10 + 1 + 10 + 1 + 1 = 23
    // characters. The length is given because the text would otherwise stop at the first null.
    EXPECT_EQ(names, std::u16string(u"/a/one.qxe\0/b/two.qxe\0\0", 23));
    GlobalUnlock(medium.hGlobal);
    HGLOBAL copy = medium.hGlobal;
    ReleaseStgMedium(&medium);
    EXPECT_FALSE(yplat::IsGlobalHandle(copy));
    data->Release();
    // The data object owned the original handle, so its last Release frees it.
    EXPECT_FALSE(yplat::IsGlobalHandle(files));
}

} // namespace
