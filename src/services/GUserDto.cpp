/*
 * Turns telemetry records into JSON text: ToJsonText starts an empty object and the virtual
 * WriteFields of the actual class fills it.
 */
#include "services/GUserDto.h"

#include <nlohmann/json.hpp>

std::string GUserDto::ToJsonText() const {
    nlohmann::json object = nlohmann::json::object();
    WriteFields(object);
    // Indent -1 gives one compact line; the replace handler substitutes invalid UTF-8, where the
    // default one would throw.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void GUserDto::WriteFields(nlohmann::json& object) const {
    object["UserId"] = UserId;
}

void GUserLoginInput::WriteFields(nlohmann::json& object) const {
    // The base call adds UserId; an override without it would drop that member.
    GUserDto::WriteFields(object);
    object["EquipmentNo"] = EquipmentNo;
}

void GUserLogoutInput::WriteFields(nlohmann::json& object) const {
    GUserDto::WriteFields(object);
    object["OnlineTime"] = OnlineTime;
}

void GUserClickAdInput::WriteFields(nlohmann::json& object) const {
    GUserDto::WriteFields(object);
    object["Type"] = Type;
    object["Checkpoint"] = Checkpoint;
}

void GUserUpdateCheckpointInput::WriteFields(nlohmann::json& object) const {
    GUserDto::WriteFields(object);
    object["Checkpoint"] = Checkpoint;
    object["TryTimes"] = TryTimes;
}
