-- SPDX-License-Identifier: MIT
-- The SQL functions of the extension rvnumedit, version 1.0.

\echo Use "CREATE EXTENSION rvnumedit" to load this file. \quit

CREATE FUNCTION num_edit(value text, pattern text) RETURNS text
  AS 'MODULE_PATHNAME', 'num_edit_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION num_edit(text, text) IS
  'the value edited under the numeric edit pattern, exactly as wide as the pattern';

CREATE FUNCTION num_edit(value numeric, pattern text) RETURNS text
  AS 'MODULE_PATHNAME', 'num_edit_numeric'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION num_edit(numeric, text) IS
  'the numeric''s plain text edited under the numeric edit pattern';

CREATE FUNCTION num_edit_status(value text, pattern text) RETURNS text
  AS 'MODULE_PATHNAME', 'num_edit_status_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION num_edit_status(text, text) IS
  'what the edit did that its result may not show: overflow, no-sign-room, sign-lost, truncated or ok';

CREATE FUNCTION num_edit_status(value numeric, pattern text) RETURNS text
  AS 'MODULE_PATHNAME', 'num_edit_status_numeric'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION num_edit_status(numeric, text) IS
  'what the edit of the numeric did that its result may not show';

CREATE FUNCTION num_edit_is_plain(value text) RETURNS boolean
  AS 'MODULE_PATHNAME', 'num_edit_is_plain'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION num_edit_is_plain(text) IS
  'true when the value is a plain number, which the routine edits as it reads';

CREATE FUNCTION num_edit_lint(pattern text) RETURNS TABLE(col int, warning text)
  AS 'MODULE_PATHNAME', 'num_edit_lint'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE ROWS 2;
COMMENT ON FUNCTION num_edit_lint(text) IS
  'where the pattern does not mean what it seems: column (code page 932 bytes from 1) and warning';

CREATE FUNCTION num_edit_cobol(value text, picture text, decimal_comma boolean DEFAULT false,
                               blank_when_zero boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'num_edit_cobol_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION num_edit_cobol(text, text, boolean, boolean) IS
  'the number moved into a COBOL numeric-edited item of the picture, by the language''s rules';

CREATE FUNCTION num_edit_cobol(value numeric, picture text, decimal_comma boolean DEFAULT false,
                               blank_when_zero boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'num_edit_cobol_numeric'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION num_edit_cobol(numeric, text, boolean, boolean) IS
  'the numeric moved into a COBOL numeric-edited item of the picture';

CREATE FUNCTION num_edit_cobol_status(value text, picture text,
                                      decimal_comma boolean DEFAULT false,
                                      blank_when_zero boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'num_edit_cobol_status_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION num_edit_cobol_status(text, text, boolean, boolean) IS
  'what the COBOL edit did that its result may not show: overflow, truncated or ok';

CREATE FUNCTION num_edit_cobol_status(value numeric, picture text,
                                      decimal_comma boolean DEFAULT false,
                                      blank_when_zero boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'num_edit_cobol_status_numeric'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION num_edit_cobol_status(numeric, text, boolean, boolean) IS
  'what the COBOL edit of the numeric did that its result may not show';
