@echo off
rem Checks every file named on the command line with quintrel.exe, one run each, for tools
rem that hand over many names at once (quintrel.exe itself checks only the first). Writes each
rem name, in quotes, that holds tabs or could not be checked, and ends with the highest error
rem level met: 0 no tabs, 1 tabs, 2 a file that could not be checked.
rem Usage: quintrel-each FILE...
setlocal
set highest=0
:next
if "%~1"=="" goto done
"%~dp0quintrel.exe" "%~1" /Q > nul
if errorlevel 2 goto failed
if errorlevel 1 goto tabs
goto checked
:tabs
echo "%~1" holds tabs
if %highest%==0 set highest=1
goto checked
:failed
echo "%~1" could not be checked
set highest=2
:checked
shift
goto next
:done
exit /b %highest%
