#pragma once

// The engine's named, typed settings and commands, bound to their owners'
// fields, set from text lines and saved to "<configName>.ini".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ConfigVariable.h"
#include "engine/core/GlobalPointerHolder.h"

namespace ZephraEngine
{

enum CommandResult : std::int32_t
{
    COMMAND_DONE = 0,
    COMMAND_LOCKED = 2,
    COMMAND_NO_VALUE = 3,
    COMMAND_UNKNOWN = 4,
    COMMAND_EMPTY = 5,
};

class Config : public GlobalPointerHolder<Config>
{
public:
    // Registers the engine's own variables. An empty configName means
    // "Zephra Engine"; an empty default video mode "800x600x32" (and the
    // video mode is then not forced).
    Config(const std::wstring& configFolder, const std::wstring& configName,
           bool forceDefaultVideoMode, const std::string& defaultVideoMode,
           bool forceDefaultFullScreen, bool defaultFullScreen, bool forceDefaultWideScreen,
           bool defaultWideScreen);
    virtual ~Config();

    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // Registers name bound to the owner's field (see ConfigVariable). A name
    // registered already keeps its first binding, unless it is a placeholder,
    // which is bound again and given its last value. A line of the settings
    // file waiting for the name is applied after the default.
    void AddVariable(const std::string& name, ConfigType type, bool saved, void* bound,
                     const std::string& defaultText, bool trackChanges = false);
    // Detaches a variable from its owner, keeping its value text.
    void StoreValue(const std::string& name);
    // Clamps an int or float variable into [minimum, maximum], now and
    // whenever it is set.
    void SetRange(const std::string& name, double minimum, double maximum);
    // Executes one command line; outName receives the lower-cased name.
    std::int32_t ExecuteCommand(const std::string& line, std::string* outName = nullptr);
    void SetCommandFlag(const std::string& name, bool flag);
    // The state: for a command, true while idle and false once triggered;
    // false for every other variable, unregistered names and placeholders.
    bool GetBool(const std::string& name) const;
    // True during the frame in which a tracked variable changed.
    bool GetVariableFlag(const std::string& name) const;
    void SetValue(const std::string& name, const std::string& text);
    std::string GetValue(const std::string& name) const;
    void ResetVariable(const std::string& name);
    std::string GetDefault(const std::string& name) const;
    void GetVariableNames(std::vector<std::string>& names) const;
    void ResetAll();

    // Defaults, then the settings file, then the forced defaults.
    void Load();
    // Writes the saved variables; a failure is logged, never thrown, and
    // leaves the previous file in place.
    void Save();
    // Acts on "reset_config" and marks the tracked variables that changed.
    void Update();
    void EndFrame();

    const std::wstring& GetIniPath() const { return m_iniPath; }

    const std::string& GetVideoMode() const { return m_videoMode; }
    bool IsFullScreen() const { return m_fullScreen; }
    bool IsWideScreen() const { return m_wideScreen; }
    bool IsVSync() const { return m_vsync; }
    float GetBrightness() const { return m_brightness; }
    float GetContrast() const { return m_contrast; }
    float GetGamma() const { return m_gamma; }
    bool UseMipMapping() const { return m_useMipMapping; }
    bool ShowOctreeNodes() const { return m_showOctreeNodes; }
    bool ShowFacesEdges() const { return m_showFacesEdges; }
    bool ShowFacesNormals() const { return m_showFacesNormals; }
    bool ShowMipMaps() const { return m_showMipMaps; }
    std::int32_t GetTextureAnisotropy() const { return m_textureAnisotropy; }
    bool IsMouseInverted() const { return m_invertMouse; }
    std::int32_t GetScreenshotFormat() const { return m_screenshotFormat; }

private:
    ConfigVariable* Find(const std::string& name) const;
    void ApplyText(ConfigVariable& variable, const std::string& text);

    std::wstring m_iniPath;
    std::map<std::string, std::unique_ptr<ConfigVariable>> m_variables;
    std::map<std::string, std::string> m_pendingLines;
    bool m_forceDefaultVideoMode = false;
    bool m_forceDefaultFullScreen = false;
    bool m_forceDefaultWideScreen = false;

    std::string m_videoMode;
    bool m_fullScreen = false;
    bool m_wideScreen = false;
    bool m_vsync = true;
    float m_brightness = 1.0f;
    float m_contrast = 1.0f;
    float m_gamma = 1.0f;
    bool m_useMipMapping = true;
    bool m_showOctreeNodes = false;
    bool m_showFacesEdges = false;
    bool m_showFacesNormals = false;
    bool m_showMipMaps = false;
    std::int32_t m_textureAnisotropy = 1;
    bool m_invertMouse = false;
    std::int32_t m_screenshotFormat = 0;
};

// "<width>x<height>x<bits>" ("x" or "X"); anything else gives 640, 480, 16.
// Any output may be null.
void ParseVideoMode(const std::string& text, std::uint32_t* width, std::uint32_t* height,
                    std::uint32_t* bits);

} // namespace ZephraEngine
