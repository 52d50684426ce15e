<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
    <context>
        <name>Velbrask</name>
        <message>
            <source>使い方: velbrask-run [--dry-run] [--timeout 秒] ジョブ.ini
        velbrask-run [--record] [--dry-run] [--timeout 秒] (ジョブ.ini | --rerun N)
        velbrask-run --history [--json]
設定ファイル ジョブ.ini に保存したジョブを、ウィンドウの実行と同じように、
ウィンドウなしで実行します。

  ジョブ.ini         設定ファイル（相対パスはカレントディレクトリから）
  --dry-run          ジョブが実行するコマンドラインを表示し、標準エラー出力に
                     プログラム名が指すファイルを示します（PATH より先にジョブの
                     フォルダを探します）。何も実行しません
  --timeout 秒       ジョブがこの時間を超えたら停止し、124 で終わります（10 や
                     0.5 のような10進数。0 は制限なし）。ジョブ自身の TimeLimit より
                     優先します
  --record           実行を実行履歴に記録します（下記）
  --rerun N          履歴の実行 N をやり直します: そのジョブを、実行したフォルダで、
                     記録された標準入力とともに
  --history          記録された実行を新しい順に一行ずつ表示します: 番号、開始、
                     終わり方、秒数、コマンドライン（タブ区切り）
  --json             --history とともに: 代わりにオブジェクトの JSON 配列を一つ
                     (number, start, seconds, exitCode, signal, stopped,
                     startFailed, interrupted, commandLine, folder,
                     settingsFile とバイト数。テキストは UTF-8)
  --help             この説明を表示します

ジョブのプログラムはすぐに始まり、velbrask-run の標準入力を届いたとおりに、
プログラムが読む速さで読みます。標準入力が端末のときプログラムの入力は空です。
入力は velbrask-run の入力が終わるところで終わり、終わりのバイトは加えません
（Linux のプログラムはバイト 0x1A をデータとして読みます）。プログラムはジョブの
フォルダで、それが空なら velbrask-run のフォルダで実行します。そのフォルダに
書き込めない場所にインストールされていればカレントディレクトリで実行します。
標準出力と標準エラー出力は届いたとおりにそのまま渡します。velbrask-run が端末の
フォアグラウンドで動くとき、ジョブは実行中その端末を持ち（プログラムがパスワードを
尋ねることがあります）、終わると velbrask-run が取り戻します。

ジョブ自身の環境と時間制限が使われます: [Environment] セクションの変数を設定し
（値の ${NAME} は velbrask-run 自身の NAME、$$ は $ 一つ）、
[Velbrask] の Unset に ; 区切りで挙げた変数を取り除き、[Velbrask] の TimeLimit
（秒）で --timeout と同じようにジョブを停止します。ジョブファイルの使えない行は
読み飛ばし、標準エラー出力に示します。

ジョブはプログラムが終わるまで続きます。プログラムが残して出力を持ち続ける
プロセスは待ちません。SIGINT, SIGTERM, SIGHUP, SIGQUIT はジョブ（プログラムと
それが始めたすべてのプロセス。プロセスグループやセッションを離れたものも）に
渡し、2 秒後にまだ動いているものは強制終了し、どれも動かなくなったら
velbrask-run は終わります。SIGUSR1 と SIGUSR2 は渡してジョブを続けます。自分を
一時停止したジョブ (SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU) は終了し、標準エラー出力に
そのシグナルを示します。

実行履歴: --record を付けた実行は
$XDG_STATE_HOME/velbrask/history/（既定は ~/.local/state/velbrask/history/）の
専用のフォルダに、本人だけが読めるように残ります: ジョブ (job.ini, 設定ファイル)、
標準入力 (input: 秘密を含むことがあります)、両方の出力 (stdout, stderr)、実行の
記録 (run.ini)。途中で切れた実行（velbrask-run が強制終了された）は、それまでに
受け取ったものとともに "中断" と表示されます。最大 200 回、2 GiB まで残し、古い
ものから消します (../history.ini の [History] の MaxRuns と MaxBytes)。MaxBytes の
3 分の 1 を超えるストリームは最初と最後の部分を残し、残りのあった場所に
"[velbrask: N bytes left out]" の行を置きます。記録できない実行も実行され、
標準エラー出力にその理由を示します。

終了ステータス（最初に当てはまるもの）:
  128+N  velbrask-run がシグナル N を受け取り、それでジョブを停止した
  74     標準出力か標準エラー出力に書き込めなかった（ディスクが一杯、I/O エラー、
         読み手がいない、開始時に閉じていた）。ジョブを停止し、理由を標準エラー
         出力に示します
  128+N  シグナル N がジョブのプログラムを一時停止し、ジョブを終了した
  124    時間制限（--timeout かジョブの TimeLimit）がジョブを停止した
  127    ジョブのプログラムを開始できなかった
  125    velbrask-run がジョブを実行できなかった（引数の誤り、読めないか 64 MiB を
         超えるジョブファイル）
  その他 プログラム自身の終了コード。シグナル N で終わったときは 128+N
</source>
            <translation>Usage: velbrask-run [--dry-run] [--timeout SECONDS] JOB.ini
       velbrask-run [--record] [--dry-run] [--timeout SECONDS] (JOB.ini | --rerun N)
       velbrask-run --history [--json]
Runs the job saved in the settings file JOB.ini as the window's Execute does,
without the window.

  JOB.ini            the settings file, as given (relative to the current
                     directory)
  --dry-run          print the command line that the job would run, and on
                     standard error the file its program name leads to (the
                     job's folder is searched before PATH); run nothing
  --timeout SECONDS  stop the job once it has run this long (a decimal number,
                     such as 10 or 0.5; 0 means no limit), and end with 124;
                     overrides the job's own TimeLimit
  --record           record the run in the history of runs (see below)
  --rerun N          run run N of the history again: its job, in the folder it
                     ran in, with its recorded standard input
  --history          list the recorded runs, newest first, one a line: number,
                     start, how it ended, seconds, command line (tab between)
  --json             with --history: one JSON array of objects instead, with
                     number, start, seconds, exitCode, signal, stopped,
                     startFailed, interrupted, commandLine, folder,
                     settingsFile and the byte counts; text is UTF-8
  --help             show this text

The job's program starts at once and reads velbrask-run's standard input as it
arrives, no faster than it takes it; when standard input is a terminal the
program's input is empty. The input ends where velbrask-run's input ends: no
end byte is added (on Linux programs read the byte 0x1A as data). The program
runs in the job's folder, or, when that is empty, in velbrask-run's own folder;
installed where that folder cannot be written, in the current directory.
Its standard output and standard error are passed on unchanged as they come.
When velbrask-run runs in the foreground of a terminal, the job holds the
terminal while it runs (a program may ask for a password there), and
velbrask-run takes it back afterwards.

The job's own environment and time limit apply: the variables of its
[Environment] section are set (${NAME} in a value is velbrask-run's own NAME,
$$ one $), those named in [Velbrask] Unset (separated by ;) are removed, and
[Velbrask] TimeLimit (seconds) stops the job as --timeout does. Lines of the
job file that cannot be used are skipped and named on standard error.

The job runs until its program ends; a process the program leaves behind
holding its output is not waited for. SIGINT, SIGTERM, SIGHUP and SIGQUIT are
passed on to the job (the program and every process it started, also those
that left its process group or session); whatever of it still runs 2 seconds
later is killed, and velbrask-run ends once none of it runs. SIGUSR1 and
SIGUSR2 are passed on, and the job goes on. A job that stops itself (SIGSTOP,
SIGTSTP, SIGTTIN, SIGTTOU) is ended; the signal is named on standard error.

History of runs: with --record the run is kept in a folder of its own under
$XDG_STATE_HOME/velbrask/history/ (by default ~/.local/state/velbrask/history/),
readable by you alone: the job (job.ini, a settings file), the standard input
(input: it may hold secrets), both outputs (stdout, stderr) and the run's facts
(run.ini). A run cut short (velbrask-run killed) is listed as "中断" with what
was captured. At most 200 runs and 2 GiB are kept, the oldest removed first
(MaxRuns and MaxBytes in section [History] of ../history.ini); a stream larger
than a third of MaxBytes keeps its first and last parts, and the line
"[velbrask: N bytes left out]" stands where the rest was. A run that cannot be
recorded still runs; standard error says why.

Exit status, the first that applies:
  128+N  velbrask-run received signal N and stopped the job with it
  74     its standard output or standard error could not be written (a full
         disk, an I/O error, a reader that has gone, a stream closed at the
         start); the job is stopped and the reason is printed on standard error
  128+N  signal N stopped the job's program, and the job was ended
  124    the time limit (--timeout or the job's TimeLimit) stopped the job
  127    the job's program could not be started
  125    velbrask-run could not run the job (bad arguments, a job file that
         cannot be read or is over 64 MiB)
  else   the program's own exit code, or 128+N when signal N ended it
</translation>
        </message>
        <message>
            <source>使い方: velbrask-run [--dry-run] [--timeout 秒] ジョブ.ini
        velbrask-run [--record] [--dry-run] [--timeout 秒] (ジョブ.ini | --rerun N)
        velbrask-run --history [--json]
設定ファイル ジョブ.ini に保存したジョブを、ウィンドウの実行と同じように、
ウィンドウなしで実行します。

  ジョブ.ini         設定ファイル（相対パスはカレントフォルダから）
  --dry-run          ジョブが実行するコマンドラインを表示し、標準エラー出力に
                     プログラム名が指すファイルを示します。何も実行しません
  --timeout 秒       ジョブがこの時間を超えたら停止し、124 で終わります（10 や
                     0.5 のような10進数。0 は制限なし）。ジョブ自身の TimeLimit より
                     優先します
  --record           実行を実行履歴に記録します（下記）
  --rerun N          履歴の実行 N をやり直します: そのジョブを、実行したフォルダで、
                     記録された標準入力とともに
  --history          記録された実行を新しい順に一行ずつ表示します: 番号、開始、
                     終わり方、秒数、コマンドライン（タブ区切り）
  --json             --history とともに: 代わりにオブジェクトの JSON 配列を一つ
                     (number, start, seconds, exitCode, signal, stopped,
                     startFailed, interrupted, commandLine, folder,
                     settingsFile とバイト数。テキストは UTF-8)
  --help             この説明を表示します

ジョブのプログラムはすぐに始まり、velbrask-run の標準入力を届いたとおりに、
プログラムが読む速さで読みます。標準入力がコンソールのときプログラムの入力は
空です。入力の最後のバイトの後にバイト 0x1A を送り、入力を閉じます。プログラムは
ジョブのフォルダで、それが空なら velbrask-run のフォルダで実行します。
標準出力と標準エラー出力は届いたとおりにそのまま渡します。

ジョブ自身の環境と時間制限が使われます: [Environment] セクションの変数を設定し
（値の ${NAME} は velbrask-run 自身の NAME、$$ は $ 一つ。名前の大文字小文字は区別しません）、
[Velbrask] の Unset に ; 区切りで挙げた変数を取り除き、[Velbrask] の TimeLimit
（秒）で --timeout と同じようにジョブを停止します。ジョブファイルの使えない行は
読み飛ばし、標準エラー出力に示します。

ジョブはプログラムが終わるまで続きます。プログラムが残して出力を持ち続ける
プロセスは待ちません。Ctrl+C、Ctrl+Break、コンソールウィンドウを閉じることは
ジョブを停止します: プログラムとそれが始めたすべてのプロセスが終わります。

実行履歴: --record を付けた実行は %LOCALAPPDATA%\Velbrask\history\ の
専用のフォルダに、自分のプロファイル内に残ります: ジョブ (job.ini, 設定ファイル)、
標準入力 (input: 秘密を含むことがあります)、両方の出力 (stdout, stderr)、実行の
記録 (run.ini)。途中で切れた実行（velbrask-run が強制終了された）は、それまでに
受け取ったものとともに "中断" と表示されます。最大 200 回、2 GiB まで残し、古い
ものから消します (..\history.ini の [History] の MaxRuns と MaxBytes)。MaxBytes の
3 分の 1 を超えるストリームは最初と最後の部分を残し、残りのあった場所に
"[velbrask: N bytes left out]" の行を置きます。記録できない実行も実行され、
標準エラー出力にその理由を示します。

終了ステータス（最初に当てはまるもの）:
  130    Ctrl+C がジョブを停止した
  149    Ctrl+Break がジョブを停止した
  143    コンソールウィンドウを閉じた（ログオフ、シャットダウン）ため停止した
  74     標準出力か標準エラー出力に書き込めなかった（ディスクが一杯、I/O エラー、
         読み手がいない）。ジョブを停止し、理由を標準エラー出力に示します
  124    時間制限（--timeout かジョブの TimeLimit）がジョブを停止した
  127    ジョブのプログラムを開始できなかった
  125    velbrask-run がジョブを実行できなかった（引数の誤り、読めないか 64 MiB を
         超えるジョブファイル）
  その他 プログラム自身の終了コード
</source>
            <translation>Usage: velbrask-run [--dry-run] [--timeout SECONDS] JOB.ini
       velbrask-run [--record] [--dry-run] [--timeout SECONDS] (JOB.ini | --rerun N)
       velbrask-run --history [--json]
Runs the job saved in the settings file JOB.ini as the window's Execute does,
without the window.

  JOB.ini            the settings file, as given (relative to the current
                     folder)
  --dry-run          print the command line that the job would run, and on
                     standard error the file its program name leads to; run
                     nothing
  --timeout SECONDS  stop the job once it has run this long (a decimal number,
                     such as 10 or 0.5; 0 means no limit), and end with 124;
                     overrides the job's own TimeLimit
  --record           record the run in the history of runs (see below)
  --rerun N          run run N of the history again: its job, in the folder it
                     ran in, with its recorded standard input
  --history          list the recorded runs, newest first, one a line: number,
                     start, how it ended, seconds, command line (tab between)
  --json             with --history: one JSON array of objects instead, with
                     number, start, seconds, exitCode, signal, stopped,
                     startFailed, interrupted, commandLine, folder,
                     settingsFile and the byte counts; text is UTF-8
  --help             show this text

The job's program starts at once and reads velbrask-run's standard input as it
arrives, no faster than it takes it; when standard input is the console the
program's input is empty. After the last byte of the input the byte 0x1A is
sent, and then the input is closed. The program runs in the job's folder, or
in velbrask-run's own folder when that is empty. Its standard output and
standard error are passed on unchanged as they come.

The job's own environment and time limit apply: the variables of its
[Environment] section are set (${NAME} in a value is velbrask-run's own NAME,
$$ one $; names without regard to case), those named in [Velbrask] Unset
(separated by ;) are removed, and [Velbrask] TimeLimit (seconds) stops the job
as --timeout does. Lines of the job file that cannot be used are skipped and
named on standard error.

The job runs until its program ends; a process the program leaves behind
holding its output is not waited for. Ctrl+C, Ctrl+Break and closing the
console window stop the job: the program and every process it started end.

History of runs: with --record the run is kept in a folder of its own under
%LOCALAPPDATA%\Velbrask\history\, in your own profile: the job (job.ini, a
settings file), the standard input (input: it may hold secrets), both outputs
(stdout, stderr) and the run's facts (run.ini). A run cut short (velbrask-run
killed) is listed as "中断" with what was captured. At most 200 runs and 2 GiB
are kept, the oldest removed first (MaxRuns and MaxBytes in section [History]
of ..\history.ini); a stream larger than a third of MaxBytes keeps its first
and last parts, and the line "[velbrask: N bytes left out]" stands where the
rest was. A run that cannot be recorded still runs; standard error says why.

Exit status, the first that applies:
  130    Ctrl+C stopped the job
  149    Ctrl+Break stopped the job
  143    closing the console window (logging off, shutting down) stopped it
  74     its standard output or standard error could not be written (a full
         disk, an I/O error, a reader that has gone); the job is stopped and
         the reason is printed on standard error
  124    the time limit (--timeout or the job's TimeLimit) stopped the job
  127    the job's program could not be started
  125    velbrask-run could not run the job (bad arguments, a job file that
         cannot be read or is over 64 MiB)
  else   the program's own exit code
</translation>
        </message>
        <message>
            <source>この実行は記録しません: %1</source>
            <translation>not recording this run: %1</translation>
        </message>
        <message>
            <source>履歴の実行 %1 は完全ではありません: %2</source>
            <translation>run %1 of the history is not whole: %2</translation>
        </message>
        <message>
            <source>標準出力に書き込めません</source>
            <translation>cannot write standard output</translation>
        </message>
        <message>
            <source>標準エラー出力に書き込めません</source>
            <translation>cannot write standard error</translation>
        </message>
        <message>
            <source>実行の入力は記録されません: %1</source>
            <translation>the run's input is not recorded: %1</translation>
        </message>
        <message>
            <source>ジョブのプログラムが %1 で一時停止されました。ジョブを終了します</source>
            <translation>the job's program was stopped by %1; ending the job</translation>
        </message>
        <message>
            <source>ジョブファイル %1 を読めません: %2</source>
            <translation>cannot read the job file %1: %2</translation>
        </message>
        <message>
            <source>ジョブファイル %1 を読めません: 64 MiB を超えています（設定ファイルがこれほど大きいことはありません）</source>
            <translation>cannot read the job file %1: larger than 64 MiB, no settings file is that large</translation>
        </message>
        <message>
            <source>履歴がありません: %1</source>
            <translation>no history: %1</translation>
        </message>
        <message>
            <source>注意: %1</source>
            <translation>note: %1</translation>
        </message>
        <message>
            <source>履歴に実行 %1 はありません（velbrask-run --history を参照）</source>
            <translation>the history holds no run %1 (see velbrask-run --history)</translation>
        </message>
        <message>
            <source>実行 %1 はやり直せません: 入力が履歴に収まる大きさを超えていました</source>
            <translation>cannot run run %1 again: its input was larger than the history keeps</translation>
        </message>
        <message>
            <source>実行 %1 の入力を読めません: %2</source>
            <translation>cannot read the input of run %1: %2</translation>
        </message>
        <message>
            <source>%1
詳しくは 'velbrask-run --help' をご覧ください。</source>
            <translation>%1
Try 'velbrask-run --help'.</translation>
        </message>
        <message>
            <source>--rerun には --history の実行番号を指定してください（'%1' ではなく）</source>
            <translation>--rerun needs a run's number from --history, not '%1'</translation>
        </message>
        <message>
            <source>--timeout には秒数を指定してください</source>
            <translation>--timeout needs a number of seconds</translation>
        </message>
        <message>
            <source>--timeout には10進数の秒数を指定してください（'%1' ではなく）</source>
            <translation>--timeout needs a decimal number of seconds, not '%1'</translation>
        </message>
        <message>
            <source>不明なオプション %1</source>
            <translation>unknown option %1</translation>
        </message>
        <message>
            <source>--json は --history と共に指定します</source>
            <translation>--json goes with --history</translation>
        </message>
        <message>
            <source>--history にはジョブも --json 以外のオプションも指定できません</source>
            <translation>--history takes no job and no other option but --json</translation>
        </message>
        <message>
            <source>--rerun はジョブを履歴から取ります: ジョブファイルは指定しません</source>
            <translation>--rerun takes the job from the history: name no job file</translation>
        </message>
        <message>
            <source>ジョブファイルが指定されていません</source>
            <translation>no job file named</translation>
        </message>
        <message>
            <source>ジョブファイルが複数指定されています</source>
            <translation>more than one job file named</translation>
        </message>
        <message>
            <source>%1: velbrask-run の開始時に閉じられていました</source>
            <translation>%1: it was closed when velbrask-run started</translation>
        </message>
        <message>
            <source>'%1' のプログラムファイルがありません: %2</source>
            <translation>no program file for '%1': %2</translation>
        </message>
        <message>
            <source>'%1' のプログラムファイルがありません</source>
            <translation>no program file for '%1'</translation>
        </message>
        <message>
            <source>実行するファイル: %1</source>
            <translation>runs %1</translation>
        </message>
        <message>
            <source>通常のファイルではありません</source>
            <translation>not a regular file</translation>
        </message>
        <message>
            <source>フォルダです</source>
            <translation>is a folder</translation>
        </message>
        <message>
            <source>ジョブの入力を渡すパイプを作れません</source>
            <translation>cannot make a pipe for the job's input</translation>
        </message>
        <message>
            <source>ジョブの入力の複写を始められません</source>
            <translation>cannot start copying the job's input</translation>
        </message>
        <message>
            <source>OS 機能呼び出しの失敗</source>
            <translation>A call to an operating system function failed</translation>
        </message>
        <message>
            <source>システムエラー。コード：%1.</source>
            <translation>System error. Code: %1.</translation>
        </message>
        <message>
            <source> [コマンド] </source>
            <translation> [Command] </translation>
        </message>
        <message>
            <source>フォルダ %1 に移動できません。</source>
            <translation>Cannot change to the folder %1.</translation>
        </message>
        <message>
            <source>実行中 %1 秒</source>
            <translation>Running %1 s</translation>
        </message>
        <message>
            <source>シグナル %1 で終了（%2 秒）</source>
            <translation>Ended by signal %1 (%2 s)</translation>
        </message>
        <message>
            <source>終了コード %1（%2 秒）</source>
            <translation>Exit code %1 (%2 s)</translation>
        </message>
        <message>
            <source>%1 バイト</source>
            <translation>%1 bytes</translation>
        </message>
        <message>
            <source>一時ファイルが上限の %1 に達しました (フォルダ %2)。上限は環境変数 %3 に MiB 単位で指定できます。</source>
            <translation>The temporary file reached its limit of %1 (folder %2). The limit can be set in MiB in the environment variable %3.</translation>
        </message>
        <message>
            <source>フォルダ %1 の空き容量が %2 を下回るため、これ以上書き込みません。</source>
            <translation>The folder %1 has less than %2 free, so nothing more is written.</translation>
        </message>
        <message>
            <source>出力の一時ファイル (フォルダ %1) を読めません: %2</source>
            <translation>Cannot read the output's temporary file (folder %1): %2</translation>
        </message>
        <message>
            <source>停止: %1</source>
            <translation>Stopped: %1</translation>
        </message>
        <message>
            <source>停止しました（終了コード %1、%2 秒）</source>
            <translation>Stopped (exit code %1, %2 s)</translation>
        </message>
        <message>
            <source>%1 に書き込めません</source>
            <translation>Cannot write to %1</translation>
        </message>
        <message>
            <source>%1 は 64 MiB を超えるため、設定ファイルとして扱えません</source>
            <translation>%1 is larger than 64 MiB and cannot be a settings file</translation>
        </message>
        <message>
            <source>%1 の値が %2 バイトを超えるため保存できません</source>
            <translation>The value of %1 is longer than %2 bytes and cannot be saved</translation>
        </message>
        <message>
            <source>%1 の値に改行が含まれるため保存できません</source>
            <translation>The value of %1 holds a line break and cannot be saved</translation>
        </message>
        <message>
            <source>前回中断された保存を完了しました: %1</source>
            <translation>Finished a save that was interrupted last time: %1</translation>
        </message>
        <message>
            <source>エディタが見つかりません（PATH で探したもの:</source>
            <translation>No editor found (looked for in PATH:</translation>
        </message>
        <message>
            <source>）</source>
            <translation>)</translation>
        </message>
        <message>
            <source>試したエディタ: %1</source>
            <translation>Editor tried: %1</translation>
        </message>
        <message>
            <source>環境変数 VELBRASK_EDITOR でエディタを選べます。</source>
            <translation>The environment variable VELBRASK_EDITOR chooses the editor.</translation>
        </message>
        <message>
            <source>検索する文字列</source>
            <translation>Text to find</translation>
        </message>
        <message>
            <source>前を検索 (Shift+F3)</source>
            <translation>Find previous (Shift+F3)</translation>
        </message>
        <message>
            <source>次を検索 (F3)</source>
            <translation>Find next (F3)</translation>
        </message>
        <message>
            <source>大文字と小文字を区別</source>
            <translation>Match case</translation>
        </message>
        <message>
            <source>正規表現</source>
            <translation>Regex</translation>
        </message>
        <message>
            <source>一致する行だけ表示</source>
            <translation>Matching lines</translation>
        </message>
        <message>
            <source>一致する行だけを行番号付きで表示します（表示中は編集できません）</source>
            <translation>Shows only the matching lines, with their line numbers (no editing while shown)</translation>
        </message>
        <message>
            <source>閉じる (Esc)</source>
            <translation>Close (Esc)</translation>
        </message>
        <message>
            <source>見つかりません</source>
            <translation>Not found</translation>
        </message>
        <message>
            <source>検索中…</source>
            <translation>Searching...</translation>
        </message>
        <message>
            <source>%1 / %2 件</source>
            <translation>%1 of %2</translation>
        </message>
        <message>
            <source>%1 件</source>
            <translation>%1 found</translation>
        </message>
        <message>
            <source>フルパス</source>
            <translation>Full path</translation>
        </message>
        <message>
            <source>[基本設定]</source>
            <translation>[Program]</translation>
        </message>
        <message>
            <source>実行ファイル</source>
            <translation>Program</translation>
        </message>
        <message>
            <source>パラメータ</source>
            <translation>Parameters</translation>
        </message>
        <message>
            <source>パラメータファイル</source>
            <translation>Parameter file</translation>
        </message>
        <message>
            <source>[入出力]</source>
            <translation>[Files]</translation>
        </message>
        <message>
            <source>入力ファイル</source>
            <translation>Input file</translation>
        </message>
        <message>
            <source>出力ファイル</source>
            <translation>Output file</translation>
        </message>
        <message>
            <source>[フォルダ]</source>
            <translation>[Folder]</translation>
        </message>
        <message>
            <source>カレントフォルダ</source>
            <translation>Working folder</translation>
        </message>
        <message>
            <source>[標準入出力]</source>
            <translation>[Standard streams]</translation>
        </message>
        <message>
            <source>標準入力</source>
            <translation>Input</translation>
        </message>
        <message>
            <source>標準出力</source>
            <translation>Output</translation>
        </message>
        <message>
            <source>標準エラー出力</source>
            <translation>Error output</translation>
        </message>
        <message>
            <source>カラー出力</source>
            <translation>Colour</translation>
        </message>
        <message>
            <source>出力先がパイプでも色付きの出力を求めます (FORCE_COLOR, CLICOLOR_FORCE)</source>
            <translation>Asks for coloured output even though it goes to a pipe (FORCE_COLOR, CLICOLOR_FORCE)</translation>
        </message>
        <message>
            <source>パラメータ編集</source>
            <translation>Edit file</translation>
        </message>
        <message>
            <source>[入力区切]</source>
            <translation>[Join by]</translation>
        </message>
        <message>
            <source>空白</source>
            <translation>Blank</translation>
        </message>
        <message>
            <source>[出力方法]</source>
            <translation>[Output]</translation>
        </message>
        <message>
            <source> 通常</source>
            <translation> Plain</translation>
        </message>
        <message>
            <source>プログラムは「&gt;」と出力ファイル名をそのまま引数として受け取ります（シェルを通さないので、リダイレクトにはなりません）</source>
            <translation>The program gets "&gt;" and the output file name as arguments, as they are (no shell is involved, so nothing is redirected)</translation>
        </message>
        <message>
            <source>読込</source>
            <translation>Load</translation>
        </message>
        <message>
            <source>保存</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>実行</source>
            <translation>Execute</translation>
        </message>
        <message>
            <source>停止</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>実行中のプログラムを停止します (Esc)</source>
            <translation>Stops the running program (Esc)</translation>
        </message>
        <message>
            <source>終了</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>表示(&amp;V)</source>
            <translation>&amp;View</translation>
        </message>
        <message>
            <source>行を上書き表示</source>
            <translation>Overwrite lines</translation>
        </message>
        <message>
            <source>出力（時刻順）</source>
            <translation>Output (by time)</translation>
        </message>
        <message>
            <source>ヘルプ(&amp;H)</source>
            <translation>&amp;Help</translation>
        </message>
        <message>
            <source>Velbraskヘルプ(&amp;H)</source>
            <translation>Velbrask &amp;Help</translation>
        </message>
        <message>
            <source>パラメータは一つです</source>
            <translation>There is one parameter</translation>
        </message>
        <message>
            <source>実行ファイル選択</source>
            <translation>Choose the program</translation>
        </message>
        <message>
            <source>パラメータファイル選択</source>
            <translation>Choose the parameter file</translation>
        </message>
        <message>
            <source>入力ファイル選択</source>
            <translation>Choose the input files</translation>
        </message>
        <message>
            <source>出力ファイル選択</source>
            <translation>Choose the output file</translation>
        </message>
        <message>
            <source>ファイル %1 がありません</source>
            <translation>The file %1 does not exist</translation>
        </message>
        <message>
            <source>実行できません (%1)</source>
            <translation>Cannot run (%1)</translation>
        </message>
        <message>
            <source>一時停止中: シグナル %1 (停止 で終了します)</source>
            <translation>Suspended: signal %1 (Stop ends it)</translation>
        </message>
        <message>
            <source>フォルダに移動できません</source>
            <translation>Cannot change to the folder</translation>
        </message>
        <message>
            <source>中断しました</source>
            <translation>Interrupted</translation>
        </message>
        <message>
            <source>開始できません</source>
            <translation>Cannot start</translation>
        </message>
        <message>
            <source>実行できません: %1</source>
            <translation>Cannot run: %1</translation>
        </message>
        <message>
            <source>実行ファイルの指定がありません</source>
            <translation>no program is given</translation>
        </message>
        <message>
            <source>停止しました</source>
            <translation>Stopped</translation>
        </message>
        <message>
            <source>出力を一時ファイルに書き込めないため、実行を停止しました。</source>
            <translation>The run was stopped because its output could not be written to a temporary file.</translation>
        </message>
        <message>
            <source>終了しました</source>
            <translation>Finished</translation>
        </message>
        <message>
            <source>名前を付けて保存</source>
            <translation>Save As</translation>
        </message>
        <message>
            <source>保存する出力がありません。実行してから保存してください</source>
            <translation>There is no output to save. Run the job first, then save</translation>
        </message>
        <message>
            <source>受信したままのバイトを保存</source>
            <translation>Save the bytes as received</translation>
        </message>
        <message>
            <source>保存中です。終わってから保存してください</source>
            <translation>A save is under way. Save again once it has finished</translation>
        </message>
        <message>
            <source>テキスト ファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*</source>
            <translation>Text files (*.txt)|*.txt|All files (*.*)|*.*</translation>
        </message>
        <message>
            <source>保存中: %1 %2%  (停止 で中止)</source>
            <translation>Saving: %1 %2%  (Stop cancels)</translation>
        </message>
        <message>
            <source>保存しました: %1</source>
            <translation>Saved: %1</translation>
        </message>
        <message>
            <source>保存を中止しました</source>
            <translation>The save was cancelled</translation>
        </message>
        <message>
            <source>保存できませんでした</source>
            <translation>Could not save</translation>
        </message>
        <message>
            <source>ファイル %1 に保存できません。</source>
            <translation>Cannot save to the file %1.</translation>
        </message>
        <message>
            <source>コピーする文字列は %1 あります。クリップボードに入れますか？</source>
            <translation>The text to copy is %1. Put it on the clipboard?</translation>
        </message>
        <message>
            <source>(保存先のフォルダがありません)</source>
            <translation>(no folder to save in)</translation>
        </message>
        <message>
            <source>表示の設定を保存できません: %1</source>
            <translation>Cannot save the view settings: %1</translation>
        </message>
        <message>
            <source>今回の切り替えはこのウィンドウを閉じるまで有効です</source>
            <translation>This change lasts until this window is closed</translation>
        </message>
        <message>
            <source>( と ) の対応が取れていません</source>
            <translation>( and ) do not match</translation>
        </message>
        <message>
            <source>[ と ] の対応が取れていません</source>
            <translation>[ and ] do not match</translation>
        </message>
        <message>
            <source>{ } による回数の指定が正しくありません</source>
            <translation>The count in { } is not valid</translation>
        </message>
        <message>
            <source>[ ] の中の範囲が正しくありません</source>
            <translation>A range in [ ] is not valid</translation>
        </message>
        <message>
            <source>\ の後が正しくありません</source>
            <translation>What follows \ is not valid</translation>
        </message>
        <message>
            <source>繰り返し (* + ? { }) の前に繰り返すものがありません</source>
            <translation>A repeat (* + ? { }) has nothing before it to repeat</translation>
        </message>
        <message>
            <source>後方参照の番号に当たる ( ) がありません</source>
            <translation>No ( ) matches the number of the back reference</translation>
        </message>
        <message>
            <source>文字クラスの名前が正しくありません</source>
            <translation>The name of a character class is not valid</translation>
        </message>
        <message>
            <source>複雑すぎます</source>
            <translation>Too complex</translation>
        </message>
        <message>
            <source>書き方が正しくありません</source>
            <translation>Not valid</translation>
        </message>
        <message>
            <source>[ ] の中には ASCII の文字だけが使えます</source>
            <translation>Only ASCII characters can be used in [ ]</translation>
        </message>
        <message>
            <source>正規表現が正しくありません: </source>
            <translation>The regular expression is not valid: </translation>
        </message>
        <message>
            <source>正規表現が複雑すぎるため、検索を途中でやめました</source>
            <translation>The regular expression is too complex; the search stopped part way</translation>
        </message>
        <message>
            <source>使い方: velbrask [ジョブ.ini]
コンソールプログラムを実行してその出力を表示するウィンドウを開きます。

  ジョブ.ini  ウィンドウが現れる前に読み込む設定ファイル。フォーカスは 実行 に
              あり、Enter でジョブを実行します。"/" のない名前は、カレント
              ディレクトリにあればそのファイル、なければプログラムのフォルダの
              ファイルです。
  --help      この説明を表示します
  --version   バージョンを表示します

相対パスのカレントフォルダは velbrask を起動したフォルダから取ります。空なら
velbrask のフォルダ、そこに書き込めない場所にインストールされていれば
velbrask を起動したフォルダです。
</source>
            <translation>Usage: velbrask [JOB.ini]
Opens the window that runs a console program and shows its output.

  JOB.ini    a settings file to load before the window appears; the focus is then
             on Execute, so Enter runs the job. A name without "/" is the file in
             the current directory when there is one, else the program's own
             folder's.
  --help     show this text
  --version  show the version

A relative working folder is taken against the folder velbrask was started in.
An empty one is velbrask's own folder, or, installed where that folder cannot be
written, the folder velbrask was started in.
</translation>
        </message>
        <message>
            <source>Velbraskヘルプ</source>
            <translation>Velbrask Help</translation>
        </message>
        <message>
            <source>ファイルが見つかりません。</source>
            <translation>The file does not exist.</translation>
        </message>
        <message>
            <source>ファイルではありません。</source>
            <translation>It is not a file.</translation>
        </message>
        <message>
            <source>ヘルプファイルを開けません</source>
            <translation>Cannot open the help file</translation>
        </message>
        <message>
            <source>元に戻す(&amp;U)</source>
            <translation>&amp;Undo</translation>
        </message>
        <message>
            <source>切り取り(&amp;T)</source>
            <translation>Cu&amp;t</translation>
        </message>
        <message>
            <source>コピー(&amp;C)</source>
            <translation>&amp;Copy</translation>
        </message>
        <message>
            <source>貼り付け(&amp;P)</source>
            <translation>&amp;Paste</translation>
        </message>
        <message>
            <source>削除(&amp;D)</source>
            <translation>&amp;Delete</translation>
        </message>
        <message>
            <source>すべて選択(&amp;A)</source>
            <translation>Select &amp;All</translation>
        </message>
        <message>
            <source>確認</source>
            <translation>Confirm</translation>
        </message>
        <message>
            <source>終了しますか？</source>
            <translation>Exit?</translation>
        </message>
        <message>
            <source>キャンセル</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>実行可能ファイル (*)</source>
            <translation>Programs (*)</translation>
        </message>
        <message>
            <source>開く</source>
            <translation>Open</translation>
        </message>
        <message>
            <source>時刻</source>
            <translation>Time</translation>
        </message>
        <message>
            <source>出力</source>
            <translation>Output</translation>
        </message>
        <message>
            <source>時刻なし</source>
            <translation>No time</translation>
        </message>
        <message>
            <source>経過時間 (ms)</source>
            <translation>Elapsed (ms)</translation>
        </message>
        <message>
            <source>時刻欄:</source>
            <translation>Time column:</translation>
        </message>
        <message>
            <source>名前を付けて保存...</source>
            <translation>Save As...</translation>
        </message>
        <message>
            <source>受信したままのバイトを保存...</source>
            <translation>Save the bytes as received...</translation>
        </message>
        <message>
            <source>リンクを開く</source>
            <translation>Open link</translation>
        </message>
        <message>
            <source>フォルダを選択してください。</source>
            <translation>Choose a folder.</translation>
        </message>
        <message>
            <source>バージョン情報</source>
            <translation>About</translation>
        </message>
        <message>
            <source>プロダクト名        Velbrask</source>
            <translation>Product name    Velbrask</translation>
        </message>
        <message>
            <source>バージョン番号    1.2</source>
            <translation>Version    1.2</translation>
        </message>
        <message>
            <source>ヘルプを表示できません。</source>
            <translation>Cannot show the help.</translation>
        </message>
        <message>
            <source>ヘルプは HTML のファイルです。ブラウザで開いてください:</source>
            <translation>The help is an HTML file. Open it in a web browser:</translation>
        </message>
        <message>
            <source>リンクを開く(&amp;O)	Ctrl+Enter</source>
            <translation>&amp;Open link	Ctrl+Enter</translation>
        </message>
        <message>
            <source>終了コード </source>
            <translation>exit code </translation>
        </message>
        <message>
            <source>シグナル </source>
            <translation>signal </translation>
        </message>
        <message>
            <source>起動失敗</source>
            <translation>failed to start</translation>
        </message>
        <message>
            <source>中断</source>
            <translation>interrupted</translation>
        </message>
        <message>
            <source>実行中</source>
            <translation>running</translation>
        </message>
        <message>
            <source>絞り込み:</source>
            <translation>Filter:</translation>
        </message>
        <message>
            <source>全て|失敗|成功</source>
            <translation>All|Failed|Succeeded</translation>
        </message>
        <message>
            <source>再実行</source>
            <translation>Run again</translation>
        </message>
        <message>
            <source>比較</source>
            <translation>Compare</translation>
        </message>
        <message>
            <source>標準出力|標準エラー出力</source>
            <translation>Output|Error output</translation>
        </message>
        <message>
            <source>削除</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>最大件数:</source>
            <translation>Max runs:</translation>
        </message>
        <message>
            <source>最大サイズ (MiB):</source>
            <translation>Max size (MiB):</translation>
        </message>
        <message>
            <source>適用</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>閉じる</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>開始</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>プログラム</source>
            <translation>Program</translation>
        </message>
        <message>
            <source>時間</source>
            <translation>Time</translation>
        </message>
        <message>
            <source>出力サイズ</source>
            <translation>Output size</translation>
        </message>
        <message>
            <source>「名前=値」の形ではありません</source>
            <translation>not of the form NAME=value</translation>
        </message>
        <message>
            <source> 行目: </source>
            <translation>: </translation>
        </message>
        <message>
            <source>削除する変数: </source>
            <translation>Variables to remove: </translation>
        </message>
        <message>
            <source>時間制限: 秒数として読めません: </source>
            <translation>Time limit: not a number of seconds: </translation>
        </message>
        <message>
            <source>（なし）</source>
            <translation>(none)</translation>
        </message>
        <message>
            <source>実行ファイルを選択</source>
            <translation>Choose the program</translation>
        </message>
        <message>
            <source>パラメータファイルを選択</source>
            <translation>Choose the parameter file</translation>
        </message>
        <message>
            <source>実行ファイルをフルパスで</source>
            <translation>Program with full path</translation>
        </message>
        <message>
            <source>パラメータファイルをフルパスで</source>
            <translation>Parameter file with full path</translation>
        </message>
        <message>
            <source>入力ファイルを選択</source>
            <translation>Choose the input files</translation>
        </message>
        <message>
            <source>出力ファイルを選択</source>
            <translation>Choose the output file</translation>
        </message>
        <message>
            <source>入力ファイルをフルパスで</source>
            <translation>Input files with full path</translation>
        </message>
        <message>
            <source>出力ファイルをフルパスで</source>
            <translation>Output file with full path</translation>
        </message>
        <message>
            <source>カレントフォルダを選択</source>
            <translation>Choose the working folder</translation>
        </message>
        <message>
            <source>ファイル(&amp;F)</source>
            <translation>&amp;File</translation>
        </message>
        <message>
            <source>開く...</source>
            <translation>Open...</translation>
        </message>
        <message>
            <source>保存...</source>
            <translation>Save...</translation>
        </message>
        <message>
            <source>最近使ったファイル</source>
            <translation>Recent files</translation>
        </message>
        <message>
            <source>終了(&amp;X)</source>
            <translation>E&amp;xit</translation>
        </message>
        <message>
            <source>実行(&amp;R)</source>
            <translation>&amp;Run</translation>
        </message>
        <message>
            <source>実行環境...</source>
            <translation>Environment...</translation>
        </message>
        <message>
            <source>実行履歴...	Ctrl+H</source>
            <translation>Run history...	Ctrl+H</translation>
        </message>
        <message>
            <source>実行履歴を記録する</source>
            <translation>Record run history</translation>
        </message>
        <message>
            <source>終了を通知する</source>
            <translation>Notify when a run ends</translation>
        </message>
        <message>
            <source>設定ファイルの次の行は使えないため読み飛ばしました:</source>
            <translation>These lines of the settings file could not be used and were skipped:</translation>
        </message>
        <message>
            <source>時間切れ</source>
            <translation>Time limit reached</translation>
        </message>
        <message>
            <source>(空の行)</source>
            <translation>(empty line)</translation>
        </message>
        <message>
            <source> バイト)</source>
            <translation> bytes)</translation>
        </message>
        <message>
            <source>入力の履歴を読めません: </source>
            <translation>Cannot read the input history: </translation>
        </message>
        <message>
            <source>入力の履歴を保存できません: </source>
            <translation>Cannot save the input history: </translation>
        </message>
        <message>
            <source>記録された標準入力を読めません: </source>
            <translation>Cannot read the recorded standard input: </translation>
        </message>
        <message>
            <source>ファイル </source>
            <translation>The file </translation>
        </message>
        <message>
            <source> がありません</source>
            <translation> is not there</translation>
        </message>
        <message>
            <source>最近使ったファイルの一覧を保存できません: </source>
            <translation>Cannot save the list of recent files: </translation>
        </message>
        <message>
            <source>実行履歴の設定を保存できません: </source>
            <translation>Cannot save the run history setting: </translation>
        </message>
        <message>
            <source>&#13;
今回の切り替えはこのウィンドウを閉じるまで有効です</source>
            <translation>&#13;
The change holds until this window is closed</translation>
        </message>
        <message>
            <source>この実行は実行履歴に記録できませんでした (実行には影響しません): </source>
            <translation>This run could not be recorded in the run history (the run itself is not affected): </translation>
        </message>
        <message>
            <source>&#13;
以後、このウィンドウでは記録の失敗を知らせません</source>
            <translation>&#13;
This window will not report further recording failures</translation>
        </message>
    </context>
</TS>