// The source of the script extension "v8/korvo": the object cef.korvo with
// five functions, each handing its values to the native function of the same
// name. Existing cef and cef.korvo objects are kept.
#pragma once

inline constexpr char kExtensionName[] = "v8/korvo";

inline constexpr char kExtensionSource[] =
    "var cef;if (!cef)  cef = {};if (!cef.korvo)  cef.korvo = {};(function() { "
    "cef.korvo.FlashMemory = function() {    native function FlashMemory();    return "
    "FlashMemory();  }; cef.korvo.PopWindow = function(val1,val2,val3,val4) {    native function "
    "PopWindow();    return PopWindow(val1,val2,val3,val4);  }; cef.korvo.Close = "
    "function(val1,val2) {    native function Close();    return Close(val1,val2);  }; "
    "cef.korvo.CloseWindow = function() {    native function CloseWindow();    return "
    "CloseWindow();  }; cef.korvo.BackIndex = function() {    native function BackIndex();    "
    "return BackIndex();  };})();";
