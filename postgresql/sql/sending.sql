-- SPDX-License-Identifier: MIT
-- COBOL's sending items: a number moved into the item first, the item's
-- stored bytes as hexadecimal text or as bytea, the character set of a
-- DISPLAY item's bytes, the dialect, and their errors. The same output in
-- every server encoding.
SET client_encoding = 'UTF8';  -- pg_regress sets the database's
CREATE FUNCTION pg_temp.failure(query text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE query;
  RETURN 'no error';
EXCEPTION WHEN others THEN
  RETURN SQLSTATE || ': ' || SQLERRM;
END $$;

-- A number is moved into the item first: digits it has no place for are
-- lost at either end, and an unsigned item drops the sign. '' is no item.
SELECT value, picture, sending,
       '[' || num_edit_cobol(value, picture, sending => sending) || ']' AS edited,
       num_edit_cobol_status(value, picture, sending => sending) AS status
FROM (VALUES ('1234.567', 'ZZ9.99-', 'S9(3)V99'), ('-5', 'ZZ9', '9(3)'), ('-5', 'ZZ9-', 'S9(3)'),
             ('0.00012', '9.9(5)', 'SPPP99'), ('1234.567', 'ZZZ9.99-', 'S9(3)V99'),
             ('1234.567', 'ZZZ9.99-', '')) AS c(value, picture, sending);
SELECT num_edit_cobol(1234.567, 'ZZ9.99-', sending => 'S9(3)V99') AS numeric_moved,
       num_edit_cobol_status(1234.567, 'ZZ9.99-', sending => 'S9(3)V99', stored => 'number')
         AS its_status;

-- The stored bytes as hexadecimal text under each USAGE and SIGN clause,
-- and EBCDIC's DISPLAY bytes.
SELECT hex, sending, charset,
       '[' || num_edit_cobol(hex, picture, sending => sending, stored => 'hex',
                             charset => charset) || ']' AS edited,
       num_edit_cobol_status(hex, picture, sending => sending, stored => 'hex',
                             charset => charset) AS status
FROM (VALUES ('12345D', 'ZZ9.99-', 'S9(3)V99 COMP-3', ''), ('FFFE', '-ZZZ,ZZ9', 'S9(4) BINARY', ''),
             ('40E20100', 'ZZZ,ZZ9', '9(9) COMP-5', ''), ('3132333435', 'ZZ9.99', '9(3)V99', 'ascii'),
             ('313233344E', 'ZZ9.99-', 'S9(3)V99', ''), ('3132333478', 'ZZ9.99-', 'S9(3)V99', ''),
             ('2D30303132', 'ZZ9-', 'S9(4) SIGN LEADING SEPARATE', ''),
             ('F1F2F3F4D5', 'ZZ9.99-', 'S9(3)V99', 'ebcdic'),
             ('f1f2f3f4c5', 'ZZ9.99-', 'S9(3)V99', 'ebcdic')) AS c(hex, picture, sending, charset);

-- The stored record as bytea: its bytes, NULs among them, edit as their
-- hexadecimal text does.
SELECT record, charset,
       '[' || num_edit_cobol(record, '-ZZZ,ZZ9', sending => sending, charset => charset) || ']'
         AS edited,
       num_edit_cobol_status(record, '-ZZZ,ZZ9', sending => sending, charset => charset) AS status,
       num_edit_cobol(record, '-ZZZ,ZZ9', sending => sending, charset => charset) =
         num_edit_cobol(encode(record, 'hex'), '-ZZZ,ZZ9', sending => sending, stored => 'hex',
                        charset => charset) AS same_as_hex
FROM (VALUES ('\x00000000'::bytea, 'S9(9) COMP', ''), ('\x00000001', 'S9(9) COMP', ''),
             ('\xffffffff', 'S9(9) COMP', ''), ('\xfffe1dc0', 'S9(9) COMP', ''),
             ('\x0000000c', 'S9(7) COMP-3', ''), ('\x0001234d', 'S9(7) COMP-3', ''),
             ('\xf0f0f1f2f3f4d5', 'S9(7)', 'ebcdic')) AS c(record, sending, charset);

-- The dialect: GnuCOBOL 3.1 shows a leading fixed sign before the currency
-- symbol as written, whatever the value's sign; the language's rules show
-- it for a negative value only. The cache keeps the picture under each apart.
SELECT value, '[' || num_edit_cobol(value, '-$ZZZZ9.99', dialect => 'gnucobol-3.1') || ']'
         AS gnucobol,
       '[' || num_edit_cobol(value, '-$ZZZZ9.99', dialect => 'standard') || ']' AS standard,
       '[' || num_edit_cobol(value::numeric, '-$ZZZZ9.99', dialect => 'gnucobol-3.1') || ']'
         AS numeric_gnucobol,
       '[' || num_edit_cobol(value, '-$ZZZZ9.99', dialect => '') || ']' AS default
FROM (VALUES ('10'), ('-5')) AS c(value);
SELECT num_edit_cobol('\x0000001c'::bytea, '-$ZZZZ9.99', sending => 'S9(5)V99 COMP-3',
                      dialect => 'gnucobol-3.1') AS record_gnucobol,
       num_edit_cobol_status('\x0000001c'::bytea, '-$ZZZZ9.99', sending => 'S9(5)V99 COMP-3',
                             dialect => 'gnucobol-3.1') AS its_status;

-- The cache keeps one picture text under each sending item and value form
-- apart, row by row.
SELECT count(*) AS rows, count(*) FILTER (WHERE edited <> expected) AS wrong
FROM (SELECT CASE g % 4 WHEN 0 THEN num_edit_cobol('1234', 'ZZZ9.99')
                        WHEN 1 THEN num_edit_cobol('1234', 'ZZZ9.99', sending => '9(2)')
                        WHEN 2 THEN num_edit_cobol('3334', 'ZZZ9.99', sending => '9(2)',
                                                   stored => 'hex')
                        ELSE num_edit_cobol('\xf3f4'::bytea, 'ZZZ9.99', sending => '9(2)',
                                            charset => 'ebcdic') END AS edited,
             (ARRAY['1234.00', '  34.00', '  34.00', '  34.00'])[g % 4 + 1] AS expected
      FROM generate_series(1, 400) g) e;

-- NULL in, NULL out.
SELECT num_edit_cobol('1', 'Z9', sending => NULL) IS NULL AS a,
       num_edit_cobol(NULL::bytea, 'Z9', sending => '99') IS NULL AS b,
       num_edit_cobol_status('\x3132'::bytea, 'Z9', sending => '99', dialect => NULL) IS NULL AS c;

-- Errors: a word an option does not take, with those it takes; a
-- description the language refuses, with its column; stored bytes that the
-- item does not store, with the byte's place; a value of the wrong kind for
-- its form; the options that are a sending item's, without one.
SELECT q AS query, pg_temp.failure(q) AS error FROM (VALUES
  ($q$SELECT num_edit_cobol('1', '9', sending => '9', stored => 'bytes')$q$),
  ($q$SELECT num_edit_cobol('1', '9', sending => '9', charset => 'EBCDIC')$q$),
  ($q$SELECT num_edit_cobol(1, '9', dialect => 'gnucobol')$q$),
  ($q$SELECT num_edit_cobol('\x31'::bytea, '9', sending => '9', dialect => 'gnucobol')$q$),
  ($q$SELECT num_edit_cobol('1', 'ZZ9', sending => 'S9(3) COMP-X')$q$),
  ($q$SELECT num_edit_cobol('1', 'ZZ9', sending => 'S9(3)VV9')$q$),
  ($q$SELECT num_edit_cobol('\x31326134d5'::bytea, 'ZZ9.99-', sending => 'S9(3)V99')$q$),
  ($q$SELECT num_edit_cobol('\x313233'::bytea, 'ZZ9.99-', sending => 'S9(3)V99')$q$),
  ($q$SELECT num_edit_cobol('12345', 'ZZ9.99-', sending => 'S9(3)V99 COMP-3', stored => 'hex')$q$),
  ($q$SELECT num_edit_cobol('12345X', 'ZZ9.99-', sending => 'S9(3)V99 COMP-3', stored => 'hex')$q$),
  ($q$SELECT num_edit_cobol('1234N', 'ZZ9.99-', sending => 'S9(3)V99', stored => 'raw')$q$),
  ($q$SELECT num_edit_cobol(12345, 'ZZ9.99-', sending => 'S9(3)V99 COMP-3', stored => 'hex')$q$),
  ($q$SELECT num_edit_cobol_status(12345, 'ZZ9.99-', sending => 'S9(3)V99', stored => 'raw')$q$),
  ($q$SELECT num_edit_cobol('12345C', 'ZZ9.99', stored => 'hex')$q$),
  ($q$SELECT num_edit_cobol('1', '9', charset => 'ebcdic')$q$),
  ($q$SELECT num_edit_cobol('\x31'::bytea, '9')$q$)) AS c(q);
