// The game-center messages that the client turns into events, one row each,
// in registration order. Included with the row macros defined by the user:
//   GC_RESPONSE(Event, Package, Request, Response): a request that expects an
//     answer, its response, and the event class of both;
//   GC_NOTIFICATION(Event, Package, Notification): a message the server sends unasked.
// Package is the namespace under Thalk::GC of the messages of that row.

// Account management.
GC_RESPONSE(LoginEvent, AccountManagement, LoginRequest, LoginResponse)
GC_RESPONSE(LogoutEvent, AccountManagement, LogoutRequest, LogoutResponse)
GC_RESPONSE(CreateAccountEvent, AccountManagement, CreateAccountRequest, CreateAccountResponse)
GC_RESPONSE(LoggedUserListEvent, AccountManagement, GetLoggedUserListRequest, GetLoggedUserListResponse)
GC_RESPONSE(EventUserSearch, AccountManagement, RequestSearchUsers, ResponseSearchUsers)
GC_RESPONSE(EventMatosGiven, AccountManagement, RequestGiveMeMatos, ResponseGiveMeMatos)
GC_RESPONSE(EventConsoGiven, AccountManagement, RequestGiveMeConso, ResponseGiveMeConso)
GC_RESPONSE(EventPasswordChange, AccountManagement, RequestChangePassword, ResponseChangePassword)
// Matchmaking.
GC_RESPONSE(EventGameCreate, Matchmaking, CreateGameRequest, CreateGameResponse)
GC_RESPONSE(EventCancelGame, Matchmaking, CancelGameRequest, CancelGameResponse)
GC_RESPONSE(GameParticipationEvent, Matchmaking, GameParticipationRequest, GameParticipationResponse)
GC_RESPONSE(GameCancelParticipationEvent, Matchmaking, GameCancelParticipationRequest, GameCancelParticipationResponse)
GC_RESPONSE(GetGameListEvent, Matchmaking, GetGameListRequest, GetGameListResponse)
GC_RESPONSE(EventSearchGame, Matchmaking, RequestSearchGame, ResponseSearchGame)
GC_RESPONSE(UpdateGameStatusEvent, Matchmaking, UpdateGameStatusRequest, UpdateGameStatusResponse)
GC_RESPONSE(EventGameSetStatistics, Matchmaking, RequestGameSetStatistics, ResponseGameSetStatistics)
GC_RESPONSE(EventGameKickParticipant, Matchmaking, RequestGameKickParticipant, ResponseGameKickParticipant)
GC_RESPONSE(EventTutoDone, Matchmaking, RequestTutoDone, ResponseTutoDone)
// Heroes.
GC_RESPONSE(EventHeroCreate, Hero, RequestHeroCreate, ResponseHeroCreate)
GC_RESPONSE(EventEquipableForClass, Hero, RequestHeroEquipableForClass, ResponseHeroEquipableForClass)
GC_RESPONSE(EventDelete, Hero, RequestHeroDelete, ResponseHeroDelete)
GC_RESPONSE(EventUpdateHistory, Hero, RequestHeroUpdateHistory, ResponseHeroUpdateHistory)
GC_RESPONSE(EventUpdateCustom, Hero, RequestHeroUpdateCustom, ResponseHeroUpdateCustom)
GC_RESPONSE(EventUpdateWeapon, Hero, RequestHeroUpdateWeapon, ResponseHeroUpdateWeapon)
GC_RESPONSE(EventOwnedList, Hero, RequestHeroOwnedList, ResponseHeroOwnedList)
GC_RESPONSE(EventHeroStatistics, Hero, RequestHeroStatistics, ResponseHeroStatistics)
GC_RESPONSE(EventRewardTable, Hero, RequestRewardTable, ResponseRewardTable)
GC_RESPONSE(EventHeroRewards, Hero, RequestHeroRewards, ResponseHeroRewards)
GC_RESPONSE(EventSetHeroReward, Hero, RequestSetHeroReward, ResponseSetHeroReward)
GC_RESPONSE(EventHeroSearch, Hero, RequestSearchHeroes, ResponseSearchHeroes)
GC_RESPONSE(EventHeroRanking, Hero, RequestHeroRanking, ResponseHeroRanking)
GC_RESPONSE(EventHeroStatRanking, Hero, RequestHeroStatRanking, ResponseHeroStatRanking)
GC_RESPONSE(EventGetStatHistoryList, Hero, RequestGetStatHistoryList, ResponseStatHistoryList)
GC_RESPONSE(EventUserInventory, Hero, RequestUserInventory, ResponseUserInventory)
GC_RESPONSE(EventUserAndHeroInventory, Hero, RequestUserAndHeroInventory, ResponseUserAndHeroInventory)
GC_RESPONSE(EventHeroUpdateInventory, Hero, RequestHeroUpdateInventory, ResponseHeroUpdateInventory)
GC_RESPONSE(EventHeroCategoryModifiableForClass, Hero, RequestHeroCategoryModifiableForClass,
            ResponseHeroCategoryModifiableForClass)
GC_RESPONSE(EventHeroList, Hero, RequestHeroList, ResponseHeroList)
// Messaging.
GC_RESPONSE(EventSendChatToPrivateByName, Messaging, RequestSendChatToPrivateByName, ResponseSendChatToPrivateByName)
GC_RESPONSE(EventSendChatToUsersGroup, Messaging, RequestSendChatToUsersGroup, ResponseSendChatToUsersGroup)
GC_RESPONSE(EventGetNews, Messaging, RequestGetNews, ResponseGetNews)
// Friends management.
GC_RESPONSE(EventGetSelfFriends, FriendsManagement, RequestGetSelfFriends, ResponseGetSelfFriends)
GC_RESPONSE(EventGetSelfIgnoredUsers, FriendsManagement, RequestGetSelfIgnoredUsers, ResponseGetSelfIgnoredUsers)
GC_RESPONSE(EventUpdateRelationship, FriendsManagement, RequestUpdateRelationship, ResponseUpdateRelationship)
// Players groups.
GC_RESPONSE(EventGroupInvitationToJoin, PlayersGroupManagement, RequestGroupInvitationToJoin,
            ResponseGroupInvitationToJoin)
GC_RESPONSE(EventGroupInvitationToJoinAnswer, PlayersGroupManagement, RequestGroupInvitationToJoinAnswer,
            ResponseGroupInvitationToJoinAnswer)
GC_RESPONSE(EventGroupLeave, PlayersGroupManagement, RequestGroupLeave, ResponseGroupLeave)
GC_RESPONSE(EventGroupExpelPlayer, PlayersGroupManagement, RequestGroupExpelPlayer, ResponseGroupExpelPlayer)
GC_RESPONSE(EventGroupDesignateNewGroupLeader, PlayersGroupManagement, RequestGroupDesignateNewGroupLeader,
            ResponseGroupDesignateNewGroupLeader)

// Notifications.
GC_NOTIFICATION(EventCancelGameNotification, Matchmaking, CancelGameNotification)
GC_NOTIFICATION(EventNoticeGameEndSucceded, Matchmaking, NotificationGameEndSucceded)
GC_NOTIFICATION(EventNoticeGameEndFailed, Matchmaking, NotificationGameEndFailed)
GC_NOTIFICATION(EventNotificationChatMessage, Messaging, NotificationChatMessage)
GC_NOTIFICATION(EventNotificationGameInterrupted, Matchmaking, NotificationGameInterrupted)
GC_NOTIFICATION(EventNotificationGameKicked, Matchmaking, NotificationGameKicked)
GC_NOTIFICATION(EventNotificationEquipableBought, Hero, NotificationEquipableBought)
GC_NOTIFICATION(EventNotificationRelationshipUserStatusChanged, FriendsManagement,
                NotificationRelationshipUserStatusChanged)
GC_NOTIFICATION(EventNotificationRelationshipUserHeroChanged, FriendsManagement,
                NotificationRelationshipUserHeroChanged)
GC_NOTIFICATION(EventNotificationGroupCreation, PlayersGroupManagement, NotificationGroupCreation)
GC_NOTIFICATION(EventNotificationGroupDestruction, PlayersGroupManagement, NotificationGroupDestruction)
GC_NOTIFICATION(EventNotificationGroupInvitationToJoin, PlayersGroupManagement, NotificationGroupInvitationToJoin)
GC_NOTIFICATION(EventNotificationGroupInvitationToJoinAnswer, PlayersGroupManagement,
                NotificationGroupInvitationToJoinAnswer)
GC_NOTIFICATION(EventNotificationGroupData, PlayersGroupManagement, NotificationGroupData)
GC_NOTIFICATION(EventNotificationGroupPlayerInvited, PlayersGroupManagement, NotificationGroupPlayerInvited)
GC_NOTIFICATION(EventNotificationGroupPlayerLeft, PlayersGroupManagement, NotificationGroupPlayerLeft)
GC_NOTIFICATION(EventNotificationGroupExpelledPlayer, PlayersGroupManagement, NotificationGroupExpelledPlayer)
GC_NOTIFICATION(EventNotificationGroupNewLeader, PlayersGroupManagement, NotificationGroupNewLeader)
GC_NOTIFICATION(EventNotificationGroupNewPlayerJoined, PlayersGroupManagement, NotificationGroupNewPlayerJoined)
GC_NOTIFICATION(EventNotificationGroupHeroChanged, PlayersGroupManagement, NotificationGroupHeroChanged)
GC_NOTIFICATION(EventNotificationGroupGameCreation, PlayersGroupManagement, NotificationGroupGameCreation)
GC_NOTIFICATION(EventNotificationGroupPlayerRemoved, PlayersGroupManagement, NotificationGroupPlayerRemoved)
