// Display names of the nations in Japanese and Korean. The base is i18n-iso-countries; where
// it gives a long official form or an unusual spelling, the common short name is used.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const countries = require('i18n-iso-countries');
countries.registerLocale(require('i18n-iso-countries/langs/ja.json'));
countries.registerLocale(require('i18n-iso-countries/langs/ko.json'));

const JAPANESE = {
  BO: 'ボリビア',
  BN: 'ブルネイ',
  CC: 'ココス諸島',
  CN: '中国',
  FK: 'フォークランド諸島',
  VA: 'バチカン',
  IR: 'イラン',
  KP: '北朝鮮',
  KR: '韓国',
  LA: 'ラオス',
  MD: 'モルドバ',
  SX: 'シント・マールテン',
  RU: 'ロシア',
  SH: 'セントヘレナ',
  MF: 'サン・マルタン',
  VC: 'セントビンセント・グレナディーン',
  SZ: 'エスワティニ',
  SY: 'シリア',
  VE: 'ベネズエラ',
  US: 'アメリカ',
  PN: 'ピトケアン諸島',
  IO: 'イギリス領インド洋地域',
  CD: 'コンゴ民主共和国',
};

const KOREAN = {
  AG: '앤티가 바부다',
  AI: '앵귈라',
  AX: '올란드 제도',
  BL: '생바르텔레미',
  CF: '중앙아프리카 공화국',
  CG: '콩고 공화국',
  CD: '콩고 민주 공화국',
  CV: '카보베르데',
  CW: '퀴라소',
  CY: '키프로스',
  CZ: '체코',
  ET: '에티오피아',
  FK: '포클랜드 제도',
  FM: '미크로네시아 연방',
  FO: '페로 제도',
  GE: '조지아',
  GL: '그린란드',
  GW: '기니비사우',
  IO: '영국령 인도양 지역',
  KG: '키르기스스탄',
  KI: '키리바시',
  KN: '세인트키츠 네비스',
  KY: '케이맨 제도',
  LC: '세인트루시아',
  MF: '생마르탱',
  MH: '마셜 제도',
  MK: '북마케도니아',
  MP: '북마리아나 제도',
  PG: '파푸아뉴기니',
  PL: '폴란드',
  PM: '생피에르 미클롱',
  PN: '핏케언 제도',
  PT: '포르투갈',
  RU: '러시아',
  SB: '솔로몬 제도',
  SL: '시에라리온',
  SM: '산마리노',
  ST: '상투메 프린시페',
  SZ: '에스와티니',
  TC: '터크스 케이커스 제도',
  TM: '투르크메니스탄',
  TN: '튀니지',
  TR: '튀르키예',
  TW: '대만',
  VC: '세인트빈센트 그레나딘',
  WF: '월리스 푸투나',
  ZA: '남아프리카 공화국',
  ZW: '짐바브웨',
  AE: '아랍에미리트',
  BA: '보스니아 헤르체고비나',
  NF: '노퍽섬',
  CX: '크리스마스섬',
};

export function localName(alpha2, language) {
  const overrides = language === 'ja' ? JAPANESE : KOREAN;
  if (overrides[alpha2]) return overrides[alpha2];
  const name = countries.getName(alpha2, language);
  if (!name) throw new Error(`no ${language} name for ${alpha2}`);
  return name;
}
