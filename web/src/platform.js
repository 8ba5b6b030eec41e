// SPDX-License-Identifier: MIT
// The platform and the folder the run is predicted in, each platform's folder kept.
import { byId } from "./dom.js";
import { FOLDER_KEY } from "./storage.js";

export function platform() {
    return byId("platform").value;
}
export function defaultPlatform() {
    const name = navigator.userAgentData?.platform ?? navigator.platform ?? "";
    return /win/i.test(name) ? "windows" : "linux";
}
function defaultFolder(kind) {
    return kind === "windows" ? "C:\\hulls\\hull" : "/home/user/hulls/hull";
}
export function folderName() {
    return byId("folder").value || defaultFolder(platform());
}
export function restoreFolder() {
    byId("folder").value =
        localStorage.getItem(FOLDER_KEY + platform()) ?? defaultFolder(platform());
}
