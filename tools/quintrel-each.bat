@echo off
rem For callers that still name the batch file: quintrel-each.exe beside it checks every name.
"%~dp0quintrel-each.exe" %*
exit /b %errorlevel%
