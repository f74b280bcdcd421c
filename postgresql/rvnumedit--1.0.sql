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
  'what the edit did that its result may not show: ok, overflow, no-sign-room, truncated, ...';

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
