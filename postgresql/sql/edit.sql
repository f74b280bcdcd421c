-- SPDX-License-Identifier: MIT
-- Edits, status words, plain numbers and pattern warnings: the same output
-- in every server encoding (the client's is UTF8). The currency sign, whose
-- form depends on the server encoding, is in utf8.sql and eucjp.sql.
SET client_encoding = 'UTF8';  -- pg_regress sets the database's

-- The functions can serve indexes on expressions and parallel plans.
SELECT p.oid::regprocedure AS function, provolatile, proisstrict, proparallel
FROM pg_proc p JOIN pg_depend d ON d.objid = p.oid AND d.classid = 'pg_proc'::regclass
JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'rvnumedit'
ORDER BY 1::text;

-- Text values: zero fill, suppression, floating signs and currency, commas,
-- truncation, overflow, the empty (default) pattern.
SELECT value, pattern, '[' || num_edit(value, pattern) || ']' AS edited,
       num_edit_status(value, pattern) AS status
FROM (VALUES ('1234', 'ZZZ,ZZ9'), ('-1234.5', '--,--9.99'), ('1234.5', '++,++9.99'),
             ('7', '999'), ('0', 'ZZZ'), ('0.5', 'ZZ9.99'), ('12.999', 'Z9'),
             ('1234', '--9.99'), ('-5', 'ZZ9'), ('-12', '-9'), ('123.45', '.99'),
             ('-1234567', ''), ('1,234', 'ZZZZ9'), ('\1,234', 'ZZZ,ZZ9'),
             ('  +42', '+ZZ9'), ('5-', '-ZZ9'), ('1.あ', 'Z.99'),
             ('12ab', 'ZZZ9'), ('', 'ZZ9')) AS c(value, pattern);

-- numeric values: the numeric's plain text, never an exponent, edited as that
-- text would be.
SELECT v, '[' || num_edit(v, p) || ']' AS edited, num_edit_status(v, p) AS status,
       num_edit(v, p) = num_edit(v::text, p) AS same_as_text
FROM (VALUES (1234.50, 'ZZZ,ZZ9.99'), (-0.5, '--9.99'), (1e20, 'Z(5)9'),
             (1.5e-7, '9.9999999'), (12.999, 'ZZ9'), (-1234567.891, '--,---,--9.99'),
             (0, 'ZZ9'), (123456789012345678901234567890, '9')) AS c(v, p);
SELECT num_edit(1234, 'ZZZ,ZZ9') AS integer_value, num_edit(12.5::real::numeric, 'Z9.9') AS real_value;

-- Plain numbers.
SELECT value, num_edit_is_plain(value) AS plain
FROM (VALUES ('1234'), ('-1,234.50'), ('\12'), ('  +5'), ('5-'), ('1,23'),
             ('5.'), ('.5'), (''), ('-'), ('1 2'), ('12a'), ('１２')) AS c(value);

-- Pattern warnings.
SELECT * FROM num_edit_lint('99/99/99');
SELECT * FROM num_edit_lint('$$$,$$9.99CR');
SELECT count(*) AS warnings FROM num_edit_lint('ZZZ,ZZ9.99');

-- NULL in, NULL out.
SELECT num_edit(NULL::text, 'ZZ9') IS NULL AS a, num_edit('1', NULL) IS NULL AS b,
       num_edit(NULL::numeric, 'Z9') IS NULL AS c, num_edit_is_plain(NULL) IS NULL AS d;

-- An index on an edited column, used by a query on the same expression.
CREATE TABLE amounts (v numeric);
INSERT INTO amounts SELECT g * 1.25 FROM generate_series(1, 2000) g;
CREATE INDEX amounts_edited ON amounts (num_edit(v, 'ZZ,ZZ9.99'));
ANALYZE amounts;
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT v FROM amounts WHERE num_edit(v, 'ZZ,ZZ9.99') = ' 1,250.00';
SELECT v FROM amounts WHERE num_edit(v, 'ZZ,ZZ9.99') = ' 1,250.00';
RESET enable_seqscan;

-- More distinct patterns than the cache holds, interleaved row by row.
SELECT count(*) AS rows,
       count(*) FILTER (WHERE num_edit(g::text, repeat('Z', g % 40 + 5))
                        <> lpad(g::text, g % 40 + 5)) AS wrong
FROM generate_series(1, 4000) g;
DROP TABLE amounts;
