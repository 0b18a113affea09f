/*
 * Takes one command of a turn from record to effect. ExecuteNetCommand first hands the record to
 * the receiver's recording hook, then lets Check judge it, and Dispatch unpacks its words for the
 * matching receiver method only if it passes. Anything but EXECUTED is logged with the turn, the
 * sender and the reason, and the outcome goes back to the caller.
 */
#include "Thalk/Net/Command/NetCommandExecution.h"

#include "Sdk/Common/Log.h"

namespace Thalk
{
namespace
{
ENetCommandOutcome Check(const CNetCommand& kCommand, std::uint8_t uiSender, std::uint8_t uiHost,
                         const INetCommandReceiver& kReceiver)
{
    // The type is tested first, so an unknown number is reported as having no handler whoever sent
    // it and whatever its words hold.
    if (!IsKnownNetCommand(kCommand.m_iCommand))
        return ENetCommandOutcome::NO_HANDLER;
    if (IsHostNetCommand(kCommand.m_iCommand) && uiSender != uiHost)
        return ENetCommandOutcome::NOT_FROM_HOST;
    if (!HasFiniteWords(kCommand))
        return ENetCommandOutcome::NOT_FINITE;
    std::int32_t iHeroId = 0;
    // A player without a hero is refused as well. If player 2 plays hero 7, its command for actor
    // 9 stops here.
    if (IsCharacterNetCommand(kCommand.m_iCommand) &&
        (!kReceiver.GetPlayerHeroId(uiSender, iHeroId) || iHeroId != kCommand.m_idActor))
        return ENetCommandOutcome::NOT_SENDERS_HERO;
    return ENetCommandOutcome::EXECUTED;
}

bool Dispatch(const CNetCommand& kCommand, INetCommandReceiver& kReceiver)
{
    switch (kCommand.m_iCommand)
    {
    case NETCMD_RANDSYNC:
        return kReceiver.ReceiveRandSync(kCommand.m_auiParams[0]);
    case NETCMD_NETSETTINGS:
        return kReceiver.ReceiveNetSettings(kCommand.GetInt(0), kCommand.GetInt(1),
                                            static_cast<std::uint8_t>(kCommand.m_auiParams[2] & 0xFFu),
                                            kCommand.GetInt(3));
    case NETCMD_REPAIR_POSITIONS:
        // Bit 0 and bit 1 are independent flags: a word of 3 asks for both, 0 for neither.
        return kReceiver.ReceiveRepairPositions((kCommand.m_auiParams[0] & 1u) != 0,
                                                (kCommand.m_auiParams[0] & 2u) != 0);
    case NETCMD_DESTROY_PLAYER:
        return kReceiver.ReceiveDestroyPlayer(static_cast<std::uint8_t>(kCommand.m_auiParams[0] & 0xFFu));
    case NETCMD_HOST_FORWARD_MODE:
        return kReceiver.ReceiveHostForwardMode(static_cast<std::uint8_t>(kCommand.m_auiParams[0] & 0xFFu));
    // Every type without a case above lands here with its whole record, so a new known type that
    // is no character command needs its own case.
    default:
        return kReceiver.ReceiveCharacterCommand(kCommand);
    }
}
} // namespace

ENetCommandOutcome ExecuteNetCommand(const CNetCommand& kCommand, std::uint8_t uiSender, std::uint8_t uiHost,
                                     INetCommandReceiver& kReceiver, Sdk::CLog* pLog, std::uint32_t uiTurn)
{
    // Recorded before the checks, so refused commands reach the hook too.
    kReceiver.RecordCommand(kCommand);
    ENetCommandOutcome eOutcome = Check(kCommand, uiSender, uiHost, kReceiver);
    // The short circuit keeps a refused command away from the receiver; a false answer from
    // Dispatch becomes NO_RECEIVER.
    if (eOutcome == ENetCommandOutcome::EXECUTED && !Dispatch(kCommand, kReceiver))
        eOutcome = ENetCommandOutcome::NO_RECEIVER;
    if (eOutcome != ENetCommandOutcome::EXECUTED)
        Sdk::CLog::Printf(pLog, "Net: T(%04u) Cmd.Skipped(%04d) player %u actor %d: %s", uiTurn, kCommand.m_iCommand,
                          static_cast<unsigned>(uiSender), kCommand.m_idActor, GetNetCommandOutcomeName(eOutcome));
    return eOutcome;
}

const char* GetNetCommandOutcomeName(ENetCommandOutcome eOutcome)
{
    switch (eOutcome)
    {
    case ENetCommandOutcome::EXECUTED:
        return "executed";
    case ENetCommandOutcome::NO_HANDLER:
        return "no handler";
    case ENetCommandOutcome::NOT_FROM_HOST:
        return "not from the host";
    case ENetCommandOutcome::NOT_SENDERS_HERO:
        return "not the sender's hero";
    case ENetCommandOutcome::NOT_FINITE:
        return "a point word is not finite";
    case ENetCommandOutcome::NO_RECEIVER:
        return "no receiver yet";
    }
    return "unknown";
}
} // namespace Thalk
