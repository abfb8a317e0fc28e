// The companion chat and the chat session record its screen and the data tools share.
export { ChatScreen } from './ChatScreen';
export {
  loadChatSessions,
  normaliseChatSessions,
  saveChatSessions,
  type ChatSession,
} from './sessions-record';
