# SPDX-License-Identifier: MIT
import rvnumedit

print(rvnumedit.num_edit_str("-1234.5", "---,--9.99"))
amount = rvnumedit.NumEditPattern("¥¥¥,¥¥9")
print(amount.edit_many(["1234", "-56", "1234567"]), amount.width)
print(amount.edit("1234567", status=True), rvnumedit.is_plain_number("-1,234.5"))
print(rvnumedit.num_edit_str(b"1234", b"\\\\\\,\\\\9"))  # bytes: code page 932, untouched
