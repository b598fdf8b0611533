// JSON schemas of the request bodies. Types are never coerced and unknown
// keys are refused, so a body either is the record the game writes or is
// answered with 400.
import { GUEST_ID_MIN, GUEST_ID_MAX } from '../store/GuestStore.js';

const INT32_MAX = 2147483647;

const count = { type: 'integer', minimum: 0, maximum: INT32_MAX };
const avatar = { type: 'integer', minimum: 1, maximum: 6 };
const shortCode = { type: 'string', minLength: 1, maxLength: 32 };
const nullableText = (maxLength) => ({ type: ['string', 'null'], maxLength });

const record = (properties, required = Object.keys(properties)) => ({
  type: 'object',
  additionalProperties: false,
  required,
  properties,
});

export const socialLoginData = record({
  fb_id: { type: 'string', minLength: 1, maxLength: 128 },
  email: nullableText(254),
  name: nullableText(100),
  avatar,
  coins: count,
  experience_points: count,
  link_account: { type: 'boolean' },
});

export const profileUpdate = {
  ...record({ coins: count, experience_points: count, avatar, tournaments_won: count }, []),
  minProperties: 1,
};

export const experienceUpdate = record({ experience_points: count });

export const characterChoice = record({ character_shortCode: shortCode });
export const outfitChoice = record({ character_shortCode: shortCode, outfit_shortCode: shortCode });
export const paddleChoice = record({ paddle_shortCode: shortCode });

export const deleteAccountData = record({
  player_id: count,
  token: nullableText(512),
});

export const tournamentStart = record({
  user_id: count,
  name: nullableText(100),
  image: { type: ['string', 'null'], maxLength: 3, pattern: '^[0-9]*$' },
});

export const guestLogin = record({
  player_id: { type: 'integer', minimum: GUEST_ID_MIN, maximum: GUEST_ID_MAX },
  device_id: { type: 'string', minLength: 1, maxLength: 128 },
});

// The logout request carries the body "null".
export const emptyBody = { type: 'null' };
