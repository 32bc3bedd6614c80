#pragma once
// One stored field of a data folder written by the data builder, changed in place, so the
// player can be run on data that differs from the builder's output in exactly that field.
// KEY=VALUE, all in "mainData" unless named otherwise; FILE:KEY=VALUE changes the folder's file
// FILE (a level file, "level8") instead:
//   fixed-timestep=V | time-scale=V    the time manager's stored float
//   father-path-id=N|self              the parent reference of the first transform that has one
//                                      (self: the transform's own local ID)
//   last-local-id=N                    the object-table local ID of the file's last object
//   first-component=second|itself      the first component of the first game object with two
//                                      components names its second component; or that of the
//                                      first game object names the game object itself
//   animator-culling-mode=N            the culling mode of the first animator
//   animator-controller=self           the first animator's controller names the animator itself
//   assembly-name=I:TEXT               entry I of the script manager's assembly list
//   assembly-folder=NAME               Managed/NAME becomes an empty folder
//   truncate=half|N                    the file cut to its first half, or its first N bytes
// The file is rewritten from its objects' stored bytes, so an edit may change its length.
#include <string>

// False, with the reason on stderr, when the folder lacks what the mutation changes.
bool MutateDataFolder(const std::string& folder, const std::string& key, const std::string& value);
