// Loads the built Fennrow VST3 module the way a Linux host does (dlopen,
// ModuleEntry, GetPluginFactory, ModuleExit) and checks the identity it
// presents: factory information, the three classes and their identifiers, the
// compatibility class's answer and the bundle's moduleinfo.json.

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/iplugincompatibility.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace
{
using namespace Steinberg;

using ClassId = std::array<std::uint8_t, 16>;

// Copies the 16 bytes of a TUID into a std::array, so EXPECT_EQ can compare ids and print them.
ClassId toClassId (const TUID tuid)
{
    ClassId id {};
    std::memcpy (id.data(), tuid, id.size());
    return id;
}

// Uppercase hex with no separators (group size 0), the form used to check the CID entries in
// moduleinfo.json.
juce::String toHex (const ClassId& id)
{
    return juce::String::toHexString (id.data(), (int) id.size(), 0).toUpperCase();
}

// The category, 16-byte class id and sub-category string a class should report. The table's order
// matches the factory's class indices.
struct ExpectedClass
{
    const char* category;
    ClassId cid;
    const char* subCategories;
};

// Linux uses the SDK's non-COM layout: each of the four words big-endian.
const ExpectedClass expectedClasses[] {
    { "Audio Module Class",
      { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 'T', 'r', 'n', 'w', 'F', 'n', 'r', 'w' },
      "Fx" },
    { "Component Controller Class",
      { 0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD, 'T', 'r', 'n', 'w', 'F', 'n', 'r', 'w' },
      "Fx" },
    { "Plugin Compatibility Class",
      { 0xAB, 0xCD, 0xEF, 0x01, 0xC0, 0xDE, 0xF0, 0x0D, 'T', 'r', 'n', 'w', 'F', 'n', 'r', 'w' },
      "" },
};

// Three classes: the audio module, the controller and the compatibility class.
constexpr auto numExpectedClasses = (int) std::size (expectedClasses);

// The interface through which JUCE's controller reaches the processor.
const ClassId juceAudioProcessorId { 0x01, 0x01, 0xAB, 0xAB, 0xAB, 0xCD, 0xEF, 0x01,
                                     'T', 'r', 'n', 'w', 'F', 'n', 'r', 'w' };

// Every class must report this name, vendor, version and SDK version, both in the ASCII class-info
// forms and in the UTF-16 one.
constexpr auto expectedName = "Fennrow";
constexpr auto expectedVendor = "Tarnwell";
constexpr auto expectedVersion = "1.3.5";
constexpr auto expectedSdkVersion = "VST 3.7.12";

// Asks for an interface and hands the reference queryInterface added over to the IPtr, which
// releases it. A null object, a failed call and a null result each give an empty pointer.
template <typename Interface>
IPtr<Interface> queryAs (FUnknown* object, const TUID iid)
{
    void* result = nullptr;

    if (object == nullptr || object->queryInterface (iid, &result) != kResultOk || result == nullptr)
        return {};

    return owned (static_cast<Interface*> (result));
}

// Creates a class by id through the factory, and owned() hands the returned reference to the IPtr.
// A failed call or a null result gives an empty pointer.
template <typename Interface>
IPtr<Interface> createAs (IPluginFactory& factory, const ClassId& cid, const TUID iid)
{
    void* result = nullptr;

    if (factory.createInstance (reinterpret_cast<const char*> (cid.data()), iid, &result) != kResultOk
        || result == nullptr)
        return {};

    return owned (static_cast<Interface*> (result));
}

//==============================================================================
// A growable in-memory stream for the plug-in to write into; it lives on the
// caller's stack, so reference counting does nothing.
class MemoryStream final : public IBStream
{
public:
    virtual ~MemoryStream() = default;

    // Only FUnknown and IBStream are answered. Any other id sets obj to null and returns
    // kNoInterface.
    tresult PLUGIN_API queryInterface (const TUID queriedIid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (queriedIid, FUnknown_iid) || FUnknownPrivate::iidEqual (queriedIid, IBStream_iid))
        {
            *obj = this;
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    // A fixed count of 1, so release never deletes the object; it lives in the test's stack frame.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // Reads are clamped to what remains after position, so a request past the end returns fewer
    // bytes and still kResultOk, and a negative request reads nothing. With 10 bytes stored and
    // position at 8, a request for 5 returns 2.
    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto available = (int64) data.size() - position;
        const auto count = (int32) juce::jlimit ((int64) 0, available, (int64) juce::jmax (0, numBytes));
        std::memcpy (buffer, data.data() + position, (size_t) count);
        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = count;

        return kResultOk;
    }

    // A write past the end grows data to fit, and a write after a seek overwrites in place.
    // Writing 5 bytes at position 3 into 4 stored bytes resizes data to 8.
    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        if (numBytes < 0)
            return kInvalidArgument;

        const auto end = (size_t) position + (size_t) numBytes;

        if (end > data.size())
            data.resize (end);

        std::memcpy (data.data() + position, buffer, (size_t) numBytes);
        position += numBytes;

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return kResultOk;
    }

    // The base is 0 for kIBSeekSet, the current position for kIBSeekCur and the end for any other
    // mode. A target outside 0..size is refused and leaves position as it was, so nothing can seek
    // past the end.
    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (int64) data.size();
        const auto target = base + pos;

        if (target < 0 || target > (int64) data.size())
            return kInvalidArgument;

        position = target;

        if (result != nullptr)
            *result = position;

        return kResultOk;
    }

    // Unlike the optional output pointers of read, write and seek, a null pos here is an error.
    tresult PLUGIN_API tell (int64* pos) override
    {
        if (pos == nullptr)
            return kInvalidArgument;

        *pos = position;
        return kResultOk;
    }

    // Public so the test can parse what the plug-in wrote. The bytes are kept exactly as written,
    // with no terminator added.
    std::string data;

private:
    // Shared by read, write and seek, all of which keep it within 0..data.size().
    int64 position = 0;
};

//==============================================================================
// The module loaded through the entry points a Linux VST3 host uses.
class PluginModule
{
public:
    // The steps run in the order a host uses and stop at the first failure. loadError is then set,
    // and the later members stay at their null or false defaults, so the destructor undoes only
    // the steps that completed.
    explicit PluginModule (const char* path)
    {
        // RTLD_NOW resolves every symbol at load time, so unresolved references fail here instead
        // of at a first call. RTLD_LOCAL keeps the module's symbols out of the global lookup
        // scope.
        handle = dlopen (path, RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
        {
            loadError = dlerror();
            return;
        }

        moduleEntry = symbol<ModuleEntryFunction> ("ModuleEntry");
        moduleExit = symbol<ModuleExitFunction> ("ModuleExit");
        getPluginFactory = symbol<GetFactoryFunction> ("GetPluginFactory");

        if (moduleEntry == nullptr || moduleExit == nullptr || getPluginFactory == nullptr)
        {
            loadError = "the module lacks ModuleEntry, ModuleExit or GetPluginFactory";
            return;
        }

        // entered is set only when ModuleEntry returns true, and only then does the destructor
        // call ModuleExit.
        entered = moduleEntry (handle);

        if (! entered)
        {
            loadError = "ModuleEntry returned false";
            return;
        }

        factory = getPluginFactory();

        if (factory == nullptr)
            loadError = "GetPluginFactory returned null";
    }

    // Teardown runs in reverse: release the factory, call ModuleExit, then dlclose. Unmapping
    // first would leave the factory's release call pointing at code that is no longer loaded.
    ~PluginModule()
    {
        if (factory != nullptr)
            factory->release();

        if (entered)
        {
            // A false return from ModuleExit is recorded as a test failure.
            EXPECT_TRUE (moduleExit());
        }

        if (handle != nullptr)
            dlclose (handle);
    }

    IPluginFactory* getFactory() const noexcept { return factory; }
    const std::string& getLoadError() const noexcept { return loadError; }

private:
    using ModuleEntryFunction = bool (*) (void*);
    using ModuleExitFunction = bool (*)();
    using GetFactoryFunction = IPluginFactory* (PLUGIN_API*) ();

    // dlsym returns a void*. Copying its bytes into the function pointer type avoids a direct cast
    // between object and function pointers, and the static_assert requires the two to be the same
    // size.
    template <typename Function>
    Function symbol (const char* name) const
    {
        auto* address = dlsym (handle, name);
        Function function = nullptr;
        static_assert (sizeof (function) == sizeof (address));
        std::memcpy (&function, &address, sizeof (function));
        return function;
    }

    void* handle = nullptr;
    ModuleEntryFunction moduleEntry = nullptr;
    ModuleExitFunction moduleExit = nullptr;
    GetFactoryFunction getPluginFactory = nullptr;
    bool entered = false;
    IPluginFactory* factory = nullptr;
    std::string loadError;

    JUCE_DECLARE_NON_COPYABLE (PluginModule)
};

//==============================================================================
class PluginIdentity : public ::testing::Test
{
protected:
    // One module per suite: it is loaded before the first test and unloaded after the last, so
    // every test shares the same loaded module and factory.
    static void SetUpTestSuite() { module = std::make_unique<PluginModule> (FENNROW_VST3_MODULE_PATH); }
    static void TearDownTestSuite() { module.reset(); }

    // When loading failed, each test stops here and reports the reason the module recorded.
    void SetUp() override
    {
        ASSERT_NE (module->getFactory(), nullptr) << module->getLoadError();
        factory = module->getFactory();
    }

    // Each call returns a new IPluginFactory3 reference, which is released when the returned IPtr
    // goes out of scope.
    IPtr<IPluginFactory3> factory3() const { return queryAs<IPluginFactory3> (factory, IPluginFactory3_iid); }

    // Two directories up from the module file: the file sits in x86_64-linux, which sits in
    // Contents.
    static juce::File bundleContents() { return juce::File (FENNROW_VST3_MODULE_PATH).getParentDirectory().getParentDirectory(); }

    IPluginFactory* factory = nullptr;

private:
    static std::unique_ptr<PluginModule> module;
};

std::unique_ptr<PluginModule> PluginIdentity::module;

// Reinterprets the SDK's char16 array as UTF-16 code units for juce::String. The text must be
// null-terminated.
juce::String fromUtf16 (const char16* text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

// JUCE's JSON parser rejects the trailing commas of the SDK's JSON5 writer.
juce::String withoutTrailingCommas (const juce::String& json)
{
    juce::String result;
    // Tracks whether the scan is inside a string literal and whether the last character was a
    // backslash, so commas and escaped quotes inside strings are left alone.
    auto inString = false;
    auto escaped = false;

    for (auto p = json.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == ',')
        {
            // A comma outside strings is dropped when the next non-whitespace character closes an
            // object or array. "[1, 2, ]" becomes "[1, 2 ]".
            auto next = p;
            ++next;

            while (! next.isEmpty() && next.isWhitespace())
                ++next;

            // At the end of the text, *next is the terminator, which matches neither bracket, so a
            // comma that ends the text is kept.
            if (*next == '}' || *next == ']')
                continue;
        }

        result << juce::String::charToString (c);
    }

    return result;
}

//==============================================================================
TEST_F (PluginIdentity, ModuleSitsInTheLinuxBundleLayout)
{
    // Checks the path's last four levels: the module file, its architecture folder, Contents, and
    // the bundle folder.
    const juce::File so (FENNROW_VST3_MODULE_PATH);
    EXPECT_EQ (so.getFileName(), "Fennrow.so");
    EXPECT_EQ (so.getParentDirectory().getFileName(), "x86_64-linux");
    EXPECT_EQ (bundleContents().getFileName(), "Contents");
    EXPECT_EQ (bundleContents().getParentDirectory().getFileName(), "Fennrow.vst3");
}

TEST_F (PluginIdentity, FactoryNamesTheMakerAndUsesUnicode)
{
    PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

    EXPECT_STREQ (info.vendor, expectedVendor);
    EXPECT_EQ (info.flags, 16); // kUnicode alone

    // The url and e-mail are checked for shape only, not for a fixed value. The url needs an http
    // or https scheme, a dot in the host part, and no spaces or tabs.
    const juce::String url (info.url);
    EXPECT_TRUE (url.startsWith ("https://") || url.startsWith ("http://")) << url;
    EXPECT_TRUE (url.fromFirstOccurrenceOf ("//", false, false).upToFirstOccurrenceOf ("/", false, false).contains (".")) << url;
    EXPECT_FALSE (url.containsAnyOf (" \t")) << url;

    const juce::String email (info.email);
    const auto local = email.upToFirstOccurrenceOf ("@", false, false);
    const auto domain = email.fromFirstOccurrenceOf ("@", false, false);
    EXPECT_TRUE (local.isNotEmpty() && domain.contains (".") && ! domain.startsWith (".") && ! domain.endsWith (".")) << email;
    EXPECT_FALSE (domain.contains ("@") || email.containsAnyOf (" \t")) << email;
}

// Each of the three factory interface versions must be reachable from the same object through its
// own iid.
TEST_F (PluginIdentity, FactoryOffersAllThreeFactoryInterfaces)
{
    EXPECT_NE (queryAs<IPluginFactory> (factory, IPluginFactory_iid), nullptr);
    EXPECT_NE (queryAs<IPluginFactory2> (factory, IPluginFactory2_iid), nullptr);
    EXPECT_NE (factory3(), nullptr);
}

TEST_F (PluginIdentity, ClassesAreListedInOrderWithTheirIdentity)
{
    // The class count and order are fixed: index i must be expectedClasses[i].
    ASSERT_EQ (factory->countClasses(), numExpectedClasses);

    auto f3 = factory3();
    ASSERT_NE (f3, nullptr);

    for (int i = 0; i < numExpectedClasses; ++i)
    {
        const auto& expected = expectedClasses[i];
        SCOPED_TRACE (expected.category);

        // Each class is read through all three class-info calls (plain, extended and UTF-16), and
        // each must report the same id, category and name.
        PClassInfo info1;
        ASSERT_EQ (factory->getClassInfo (i, &info1), kResultOk);
        EXPECT_EQ (toClassId (info1.cid), expected.cid) << toHex (toClassId (info1.cid));
        EXPECT_STREQ (info1.category, expected.category);
        EXPECT_STREQ (info1.name, expectedName);
        EXPECT_EQ (info1.cardinality, 0x7FFFFFFF); // many instances

        PClassInfo2 info2;
        ASSERT_EQ (f3->getClassInfo2 (i, &info2), kResultOk);
        EXPECT_EQ (toClassId (info2.cid), expected.cid);
        EXPECT_STREQ (info2.category, expected.category);
        EXPECT_STREQ (info2.name, expectedName);
        EXPECT_EQ (info2.cardinality, 0x7FFFFFFF);
        EXPECT_EQ (info2.classFlags, 0u);
        EXPECT_STREQ (info2.subCategories, expected.subCategories);
        EXPECT_STREQ (info2.vendor, expectedVendor);
        EXPECT_STREQ (info2.version, expectedVersion);
        EXPECT_STREQ (info2.sdkVersion, expectedSdkVersion);

        PClassInfoW infoW;
        ASSERT_EQ (f3->getClassInfoUnicode (i, &infoW), kResultOk);
        EXPECT_EQ (toClassId (infoW.cid), expected.cid);
        EXPECT_STREQ (infoW.category, expected.category);
        EXPECT_EQ (fromUtf16 (infoW.name), expectedName);
        EXPECT_EQ (infoW.cardinality, 0x7FFFFFFF);
        EXPECT_EQ (infoW.classFlags, 0u);
        EXPECT_STREQ (infoW.subCategories, expected.subCategories);
        EXPECT_EQ (fromUtf16 (infoW.vendor), expectedVendor);
        EXPECT_EQ (fromUtf16 (infoW.version), expectedVersion);
        EXPECT_EQ (fromUtf16 (infoW.sdkVersion), expectedSdkVersion);
    }
}

TEST_F (PluginIdentity, AudioModuleNamesItsControllerAndHasNoEventBuses)
{
    // Created as IComponent from the first class id. The controller id it names must be the second
    // class's id.
    auto component = createAs<Vst::IComponent> (*factory, expectedClasses[0].cid, Vst::IComponent_iid);
    ASSERT_NE (component, nullptr);

    TUID controllerId {};
    ASSERT_EQ (component->getControllerClassId (controllerId), kResultOk);
    EXPECT_EQ (toClassId (controllerId), expectedClasses[1].cid);

    // No event bus in either direction.
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kInput), 0);
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kOutput), 0);

    // JUCE's controller finds the processor through this private interface.
    TUID processorIid {};
    // The private interface id is copied into a TUID because queryInterface takes the SDK's id
    // type.
    std::memcpy (processorIid, juceAudioProcessorId.data(), sizeof (processorIid));
    EXPECT_NE (queryAs<FUnknown> (component, processorIid), nullptr);
}

TEST_F (PluginIdentity, CompatibilityClassReportsNoReplacedPlugins)
{
    // The third class is created as IPluginCompatibility and asked to write its JSON into the
    // in-memory stream.
    auto compatibility = createAs<IPluginCompatibility> (*factory, expectedClasses[2].cid, IPluginCompatibility_iid);
    ASSERT_NE (compatibility, nullptr);

    MemoryStream stream;
    ASSERT_EQ (compatibility->getCompatibilityJSON (&stream), kResultOk);

    // The bytes are read as UTF-8 text of exactly the written length, since no terminator is
    // written.
    const auto text = juce::String::fromUTF8 (stream.data.data(), (int) stream.data.size());
    juce::var parsed;
    ASSERT_TRUE (juce::JSON::parse (text, parsed).wasOk()) << text;

    // An entry would map the audio module to the VST2 IDs it replaces.
    ASSERT_TRUE (parsed.isArray()) << text;
    // It must be an empty array. A parse that gives an object or a scalar fails the isArray check
    // first.
    EXPECT_EQ (parsed.size(), 0) << text;
}

TEST_F (PluginIdentity, ModuleInfoMatchesTheFactory)
{
    // moduleinfo.json sits in Resources, under Contents, beside the architecture folder.
    const auto file = bundleContents().getChildFile ("Resources/moduleinfo.json");
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();

    juce::var info;
    // Apart from the name, the version and the table's CIDs, the file's values are compared with
    // what the running factory reports, not with constants.
    const auto result = juce::JSON::parse (withoutTrailingCommas (file.loadFileAsString()), info);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    ASSERT_TRUE (info.isObject());

    EXPECT_EQ (info["Name"].toString(), expectedName);
    EXPECT_EQ (info["Version"].toString(), expectedVersion);

    PFactoryInfo factoryInfo;
    ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), kResultOk);

    const auto& moduleFactory = info["Factory Info"];
    EXPECT_EQ (moduleFactory["Vendor"].toString(), factoryInfo.vendor);
    EXPECT_EQ (moduleFactory["URL"].toString(), factoryInfo.url);
    EXPECT_EQ (moduleFactory["E-Mail"].toString(), factoryInfo.email);
    EXPECT_TRUE ((bool) moduleFactory["Flags"]["Unicode"]);
    EXPECT_FALSE ((bool) moduleFactory["Flags"]["Classes Discardable"]);

    // A non-empty list here would override the compatibility class's answer.
    const auto& compatibility = info["Compatibility"];
    // A missing key reads as void and passes just as an empty array does.
    EXPECT_TRUE (compatibility.isVoid() || (compatibility.isArray() && compatibility.size() == 0));

    const auto& classes = info["Classes"];
    ASSERT_TRUE (classes.isArray());
    ASSERT_EQ (classes.size(), numExpectedClasses);

    auto f3 = factory3();
    ASSERT_NE (f3, nullptr);

    for (int i = 0; i < numExpectedClasses; ++i)
    {
        const auto& entry = classes[i];
        SCOPED_TRACE (expectedClasses[i].category);

        PClassInfo2 fromFactory;
        ASSERT_EQ (f3->getClassInfo2 (i, &fromFactory), kResultOk);

        // The CID is checked twice, against the table and against the factory, both in toHex's
        // form.
        EXPECT_EQ (entry["CID"].toString(), toHex (expectedClasses[i].cid));
        EXPECT_EQ (entry["CID"].toString(), toHex (toClassId (fromFactory.cid)));
        EXPECT_EQ (entry["Category"].toString(), fromFactory.category);
        EXPECT_EQ (entry["Name"].toString(), fromFactory.name);
        EXPECT_EQ (entry["Vendor"].toString(), fromFactory.vendor);
        EXPECT_EQ (entry["Version"].toString(), fromFactory.version);
        EXPECT_EQ (entry["SDKVersion"].toString(), fromFactory.sdkVersion);
        // Numbers are compared as int64, so the JSON value and the factory's integer fields meet
        // in one type.
        EXPECT_EQ ((juce::int64) entry["Class Flags"], (juce::int64) fromFactory.classFlags);
        EXPECT_EQ ((juce::int64) entry["Cardinality"], (juce::int64) fromFactory.cardinality);

        // The writer leaves the key out when there are no sub-categories.
        juce::StringArray subCategories;

        if (const auto* list = entry["Sub Categories"].getArray())
            for (const auto& s : *list)
                subCategories.add (s.toString());

        // Sub-categories are joined with '|', the separator VST3 uses in the factory's single
        // string. A missing key gives an empty string, which matches the compatibility class's
        // empty sub-categories.
        EXPECT_EQ (subCategories.joinIntoString ("|"), fromFactory.subCategories);
    }
}

} // namespace
