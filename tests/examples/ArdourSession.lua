-- Run by ardour7-lua (Debian's Ardour, headless) from HostInArdour.cmake:
--     ardour7-lua ArdourSession.lua SESSION_FOLDER LV2_URI VST3_NAME
-- On Ardour's dummy audio back end, whose capture is a constant 0.5: a session with a track of the
-- example's VST3 and one of its LV2, each fed the capture; the VST3's gain set to 0.5 (a quarter of
-- its normalised range 0 to 2), the LV2 at its default 1. Each track's level must be the input times
-- its gain and each plug-in must have processed; the session saved, closed and loaded again, the VST3
-- must come back with its gain and the same levels. Any failed check ends the run with status 1;
-- the last line is "all checks passed".
local folder, lv2Uri, vst3Name = arg[1], arg[2], arg[3]
local name = "outside-host"
local captureLevel = 0.5
local vst3Gain = 0.5

local function decibels (gain)
    return 20 * math.log (gain, 10)
end

-- The peak of the track's first two channels since the meter was last reset, after a second of audio.
local function levelsAfterASecond (track)
    track:peak_meter ():reset_max ()
    ARDOUR.LuaAPI.usleep (1000000)
    local meter = track:peak_meter ()
    return meter:meter_level (0, ARDOUR.MeterType.MeterPeak), meter:meter_level (1, ARDOUR.MeterType.MeterPeak)
end

local function checkLevels (track, gain)
    local expected = decibels (captureLevel * gain)
    local left, right = levelsAfterASecond (track)
    print (track:name (), "levels", left, right, "expected", expected)
    assert (math.abs (left - expected) < 0.01 and math.abs (right - expected) < 0.01, track:name () .. ": wrong level")
end

local function checkProcessed (processor)
    local processed, times = processor:to_insert ():get_stats (0, 0, 0, 0)
    assert (processed, processor:name () .. " processed nothing")
    print (processor:name (), "processing time per cycle (us): min", times[1], "max", times[2], "mean", times[3])
end

-- A track fed by the capture, monitoring its input, with the plug-in as its first insert.
local function addTrack (trackName, pluginId, pluginType)
    local track = Session:new_audio_track (2, 2, nil, 1, trackName, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
    local plugin = ARDOUR.LuaAPI.new_plugin (Session, pluginId, pluginType, "")
    assert (not plugin:isnil (), "Ardour did not find the " .. trackName)
    assert (track:add_processor_by_index (plugin, 0, nil, true) == 0, "the " .. trackName .. " could not be inserted")
    track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
    return track, plugin
end

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no dummy back end")
backend:set_device_name ("DC -6dBFS (+.5)")
assert (create_session (folder, name, 48000), "no session")

local vst3Track, vst3 = addTrack ("VST3", vst3Name, ARDOUR.PluginType.VST3)
local lv2Track, lv2 = addTrack ("LV2", lv2Uri, ARDOUR.PluginType.LV2)
assert (ARDOUR.LuaAPI.set_processor_param (vst3, 0, vst3Gain / 2), "the VST3's gain could not be set")

checkLevels (vst3Track, vst3Gain)
checkLevels (lv2Track, 1)
checkProcessed (vst3)
checkProcessed (lv2)

assert (Session:save_state ("", false, false, false, false, false) == 0, "the session was not saved")
close_session ()

assert (load_session (folder, name), "the saved session did not load")
local reloaded = {}

for route in Session:get_routes ():iter () do
    local plugin = route:nth_plugin (0)

    if not plugin:isnil () then
        reloaded[route:name ()] = route
    end
end

assert (reloaded["VST3"] and reloaded["LV2"], "the loaded session lacks a track with its plug-in")
local restoredGain = ARDOUR.LuaAPI.get_processor_param (reloaded["VST3"]:nth_plugin (0), 0, true) * 2
print ("VST3 gain after loading", restoredGain)
assert (math.abs (restoredGain - vst3Gain) < 1e-4, "the VST3 did not keep its gain")
checkLevels (reloaded["VST3"], vst3Gain)
checkLevels (reloaded["LV2"], 1)
checkProcessed (reloaded["VST3"]:nth_plugin (0))
checkProcessed (reloaded["LV2"]:nth_plugin (0))
close_session ()
print ("all checks passed")
