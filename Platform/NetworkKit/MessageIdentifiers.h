#pragma once

// The first byte of every packet the kit hands out. The kit's notices keep their published
// numbers; 127-136, 200-202 and 253-254 belong to the engine's own messages and the kit never
// uses them.
enum KitMessageIdentifier
{
    ID_INTERNAL_PING = 1,
    ID_RPC = 11,
    ID_CONNECTION_REQUEST_ACCEPTED = 14,
    ID_CONNECTION_ATTEMPT_FAILED = 15,
    ID_ALREADY_CONNECTED = 16,
    ID_NEW_INCOMING_CONNECTION = 17,
    ID_NO_FREE_INCOMING_CONNECTIONS = 18,
    ID_DISCONNECTION_NOTIFICATION = 19,
    ID_CONNECTION_LOST = 20,
    ID_RSA_PUBLIC_KEY_MISMATCH = 21,
    ID_CONNECTION_BANNED = 22,
    ID_INVALID_PASSWORD = 23,
    ID_MODIFIED_PACKET = 26,
    ID_TIMESTAMP = 27,
    ID_PONG = 28,
    // NAT punch-through: a joiner asks the facilitator to open a path to a target (u64 its
    // identity); the facilitator tells both ends where the other is (u64 the other's identity,
    // its address, bool: this end initiates) and each sends datagrams to the other.
    ID_NAT_PUNCHTHROUGH_REQUEST = 64,
    ID_NAT_CONNECT_AT_TIME = 65,
    ID_NAT_TARGET_NOT_CONNECTED = 69,
    ID_NAT_CONNECTION_TO_TARGET_LOST = 71,
    ID_NAT_PUNCHTHROUGH_FAILED = 73,
    ID_NAT_PUNCHTHROUGH_SUCCEEDED = 74,
    // The database client's requests and the server's answers.
    ID_DATABASE_QUERY_REQUEST = 75,
    ID_DATABASE_UPDATE_ROW = 76,
    ID_DATABASE_REMOVE_ROW = 77,
    ID_DATABASE_QUERY_REPLY = 78,
    ID_DATABASE_UNKNOWN_TABLE = 79,
    ID_DATABASE_INCORRECT_PASSWORD = 80,
    // The NAT type detection request to the connection-tester service, and its answer.
    ID_NAT_TYPE_DETECTION_REQUEST = 107,
    ID_NAT_TYPE_DETECTION_RESULT = 108
};

// Send priorities and reliabilities as the callers name them. The transport has one priority;
// reliable sends are ordered per channel, unreliable ones sequenced.
enum PacketPriority
{
    SYSTEM_PRIORITY = 0,
    HIGH_PRIORITY = 1,
    MEDIUM_PRIORITY = 2,
    LOW_PRIORITY = 3
};

enum PacketReliability
{
    UNRELIABLE = 0,
    UNRELIABLE_SEQUENCED = 1,
    RELIABLE = 2,
    RELIABLE_ORDERED = 3,
    RELIABLE_SEQUENCED = 4
};
