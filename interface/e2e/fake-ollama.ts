// A stand-in for the local model service, for end-to-end tests: it listens where the program looks
// for Ollama (127.0.0.1:11434), answers the tag list, model downloads and chat, and keeps every
// request it was sent. Nothing in the program is pointed elsewhere for it.
import http from 'node:http';

export const fakeOllamaPort = 11434;

export interface FakeOllamaRequest {
  method: string;
  path: string;
  /** The body as sent. */
  raw: string;
  /** The body read as JSON, or null when it was not JSON. */
  json: unknown;
}

/** What a chat answer is made from: the reply text, or a status with a body of its own. */
export type ChatAnswer = string | { status: number; body: unknown };

export interface FakeOllamaOptions {
  /** Installed model names; downloads add to them. */
  models?: string[];
  /** The chat reply, or a function of the request body that makes it. */
  chat?: ChatAnswer | ((body: Record<string, unknown>) => ChatAnswer);
  /** Names whose download fails, with the service's error text. */
  pullErrors?: Record<string, string>;
}

export interface FakeOllama {
  readonly requests: FakeOllamaRequest[];
  /** The installed models, as the tag list reports them now. */
  readonly models: string[];
  /** The requests sent to one path, in order. */
  requestsTo(path: string): FakeOllamaRequest[];
  /** Replaces the chat answer from now on. */
  answerChatWith(chat: NonNullable<FakeOllamaOptions['chat']>): void;
  close(): Promise<void>;
}

function send(response: http.ServerResponse, status: number, body: unknown) {
  const text = JSON.stringify(body);
  response.writeHead(status, {
    'Content-Type': 'application/json; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
  });
  response.end(text);
}

/** Starts the fake service; it refuses to start when something else holds the port. */
export async function startFakeOllama(options: FakeOllamaOptions = {}): Promise<FakeOllama> {
  const models = [...(options.models ?? [])];
  const requests: FakeOllamaRequest[] = [];
  let chat = options.chat ?? 'A gentle reply.';

  const server = http.createServer((request, response) => {
    const chunks: Buffer[] = [];
    request.on('data', (chunk: Buffer) => chunks.push(chunk));
    request.on('end', () => {
      const raw = Buffer.concat(chunks).toString('utf8');
      let json: unknown = null;
      try {
        json = raw === '' ? null : JSON.parse(raw);
      } catch {
        // Kept as text only.
      }
      const path = (request.url ?? '/').split('?')[0]!;
      requests.push({ method: request.method ?? '', path, raw, json });
      const body = (json && typeof json === 'object' ? json : {}) as Record<string, unknown>;

      if (request.method === 'GET' && path === '/api/tags') {
        send(response, 200, {
          models: models.map((name) => ({ name, model: name, size: 2_019_393_189 })),
        });
      } else if (request.method === 'POST' && path === '/api/pull') {
        const name = String(body.name ?? body.model ?? '');
        const error = options.pullErrors?.[name];
        if (error !== undefined) {
          send(response, 500, { error });
        } else {
          if (!models.includes(name)) models.push(name);
          send(response, 200, { status: 'success' });
        }
      } else if (request.method === 'POST' && path === '/api/chat') {
        const answer = typeof chat === 'function' ? chat(body) : chat;
        if (typeof answer === 'string') {
          send(response, 200, {
            model: body.model,
            created_at: new Date().toISOString(),
            message: { role: 'assistant', content: answer },
            done: true,
          });
        } else {
          send(response, answer.status, answer.body);
        }
      } else {
        send(response, 404, { error: 'not found' });
      }
    });
  });

  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(fakeOllamaPort, '127.0.0.1', () => resolve());
  });

  return {
    requests,
    models,
    requestsTo: (path) => requests.filter((request) => request.path === path),
    answerChatWith(next) {
      chat = next;
    },
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
