/*
 * Builds the HTML that the lab server sends: the list of reports, the PIN form and the board, and
 * puts the lab's mark into the test site. A text goes through Words for its language, then through
 * Html on its way into markup or through JsonString on its way into the board's script. The board
 * leaves here without data; its script fetches the state and draws it.
 */
#include "lab_pages.h"

#include <cstdlib>

#include "lab_board.h"
#include "lab_text.h"
#include "teacher/i18n.h"
#include "teacher/i18n/catalogue.h"

namespace lab {
namespace {

// Escapes text for element content and double-quoted attributes. Each source character is looked
// at once, so an ampersand written here is not escaped again: A&B becomes A&amp;B. The single
// quote passes unchanged, so the result does not belong in a single-quoted attribute. text must
// not be null.
std::string Html(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += *p;
    }
  }
  return out;
}

// Shared by the pages built below. The board's script sets the classes left, working, done and n
// on rows and cells by name, so a class renamed here must be renamed there too.
const char* kStyle = R"(<style>
body{font-family:sans-serif;margin:1.5em;color:#111}
table{border-collapse:collapse;margin-top:1em}
th,td{border:1px solid #999;padding:.3em .7em;text-align:left}
tr.left td:first-child{color:#b00;font-weight:bold}
th{background:#eee}
td.n{text-align:right}
tr.working td{color:#555}
.counts{font-size:1.3em}
.bad{color:#b00}
</style>)";

// The board's own words, in the language of its browser: Thai from the
// catalogue that the teacher's tools carry, whatever the server's locale.
struct Words {
  // The English text itself is what the Thai is looked up by, so a text reworded here needs the
  // same rewording in the catalogue.
  bool thai;
  const char* operator()(const char* english) const {
    return thai ? teacher::ThaiFromTable(english) : english;
  }
};

// "MAIN.TST: 12 records", "MAIN.TST (another version, sha256 3f2a…): 2
// records": the board's script makes the same from the same texts.
const char* kCurrentLink = "%s: %s records";
// The script's fmt fills each %s by position: the name, the first 12 characters of the sha, then
// the count. A translation has to keep that order.
const char* kOtherLink = "%s (another version, sha256 %s…): %s records";

}  // namespace

// Ends inside the open head: the pages below go on with the charset, the title and the style, and
// close the head themselves.
std::string PageStart(bool thai) {
  return std::string("<!DOCTYPE html><html lang=\"") + (thai ? "th" : "en") + "\"><head>";
}

std::string LabSite(const std::string& site) {
  // The page reads the mark before anything else: served by the lab, it
  // waits for the lab and never turns into a plain site.
  const char* mark = "<meta name=\"khosob-lab\" content=\"1\">";
  const size_t head = site.find("<head>");
  // Without the tag the mark goes to the very front, so it still comes before everything else.
  if (head == std::string::npos) return mark + site;
  // The tag is 6 characters long: found at 15, right after a doctype, it puts the mark at 21, and
  // the rest of the site follows unchanged.
  return site.substr(0, head + 6) + mark + site.substr(head + 6);
}

// A page without a script, complete as sent. The entries keep the order in which the caller gives
// them.
std::string ReportsPage(bool thai, const std::vector<ReportEntry>& reports) {
  const Words Tr{thai};
  std::string page = PageStart(thai) + "<meta charset=\"utf-8\"><title>" +
                     Html(Tr("khosob lab: the reports")) + "</title>" + kStyle +
                     "</head><body><h1>" + Html(Tr("khosob lab: the reports")) + "</h1>";
  if (reports.empty())
    return page + "<p>" + Html(Tr("No record of a test yet.")) + "</p></body></html>";
  page += "<ul>";
  for (const ReportEntry& e : reports) {
    const std::string count = std::to_string(e.records);
    // A report of another version also shows the start of its sha, so that two versions of
    // MAIN.TST can be told apart. Html comes after Format, so that a name with an ampersand is
    // escaped together with the sentence around it.
    const std::string text = e.current
                                 ? Format(Tr(kCurrentLink), {e.name, count})
                                 : Format(Tr(kOtherLink), {e.name, e.sha.substr(0, 12), count});
    page += "<li><a href=\"/board/report/" + e.key + "\">" + Html(text.c_str()) + "</a></li>";
  }
  return page + "</ul></body></html>";
}

// After a wrong PIN the same form comes again with one line above it, so the next try needs no
// step back.
std::string PinPage(bool thai, bool wrong) {
  const Words Tr{thai};
  std::string page = PageStart(thai) + "<meta charset=\"utf-8\"><title>" +
                     Html(Tr("khosob lab: the board")) + "</title>" + kStyle + "</head><body><h1>" +
                     Html(Tr("khosob lab: the board")) + "</h1>";
  if (wrong)
    page += "<p class=\"bad\">" + Html(Tr("That is not the PIN the server printed.")) + "</p>";
  // By POST: the PIN never stands in an address.
  page +=
      "<form method=\"post\" action=\"/board\" enctype=\"application/x-www-form-urlencoded\">"
      "<label>" +
      Html(Tr("The PIN the server printed at its start:")) +
      " <input name=\"pin\" type=\"password\" inputmode=\"numeric\" autocomplete=\"off\" "
      "autofocus></label> <button type=\"submit\">" +
      Html(Tr("Open the board")) + "</button></form></body></html>";
  return page;
}

// The language is the only input, so the page itself carries no seat or student. Its script asks
// /board/state every three seconds while in sight, and redraws when the JSON text of version, hold
// and left has changed, or the list from /board/attempts has. After a start, a settled clash or a
// move, version is set to -1, which equals no such text, so that the next answer is drawn anyway.
// The district's count is refreshed apart from that test.
std::string BoardPage(bool thai) {
  const Words Tr{thai};
  // Becomes the script's constant T, since a JSON object is also a JavaScript literal. The script
  // reads these keys by name, the column heads among them, so a key changed here must change
  // there. A clash's what is looked up here too, and shown as it stands when it has no key.
  const std::string texts =
      std::string("{") + "\"seat\":" + JsonString(Tr("Seat")) +
      ",\"student\":" + JsonString(Tr("Student number")) + ",\"test\":" + JsonString(Tr("Test")) +
      ",\"started\":" + JsonString(Tr("Started")) + ",\"handedIn\":" + JsonString(Tr("Handed in")) +
      ",\"score\":" + JsonString(Tr("Score")) + ",\"time\":" + JsonString(Tr("Time")) +
      ",\"working\":" + JsonString(Tr("working")) +
      ",\"counts\":" + JsonString(Tr("Handed in: %s, still working: %s")) +
      ",\"none\":" + JsonString(Tr("No seat has begun a test yet.")) +
      ",\"lost\":" + JsonString(Tr("The server does not answer; the board tries again.")) +
      ",\"currentLink\":" + JsonString(Tr(kCurrentLink)) +
      ",\"otherLink\":" + JsonString(Tr(kOtherLink)) +
      ",\"noReport\":" + JsonString(Tr("No record of a test yet.")) + ",\"clash\":" +
      JsonString(Tr("%s: student number %s began on seat %s; seat %s sent %s with it (refused)")) +
      ",\"note\":" + JsonString(Tr("a note")) + ",\"record\":" + JsonString(Tr("a record")) +
      ",\"settle\":" + JsonString(Tr("Give the number to seat %s")) +
      ",\"move\":" + JsonString(Tr("Move to seat…")) +
      ",\"moveTo\":" + JsonString(Tr("Move the attempt of seat %s to which seat?")) +
      ",\"refusedLine\":" + JsonString(Tr("%s: seat %s, student number %s, %s: %s")) +
      ",\"district\":" + JsonString(Tr("Records waiting to go to the district's database: %s")) +
      ",\"start\":" + JsonString(Tr("Start the test")) +
      ",\"waiting\":" + JsonString(Tr("Waiting for the start: %s seats")) +
      ",\"waitingSeat\":" + JsonString(Tr("seat %s, student number %s")) +
      ",\"left\":" + JsonString(Tr("left the test %s times %s")) +
      ",\"awayNow\":" + JsonString(Tr("away now")) + "}";
  // The script finds its places by these ids; list() also needs the id with "-part" added, which
  // it hides when there is nothing to list. The raw string has the delimiter js because the script
  // contains a closing parenthesis followed by a quote, which would end a plain one. Fetched
  // values are put in by textContent, so angle brackets in a student number show as typed. Times
  // are drawn as minutes and seconds: 125 gives 2:05. A seat's mark is looked up in upper case, as
  // LeftMarks keeps it.
  return PageStart(thai) + "<meta charset=\"utf-8\"><title>" + Html(Tr("khosob lab: the board")) +
         "</title>" + kStyle + "</head><body><h1>" + Html(Tr("khosob lab: the board")) +
         "</h1><div id=\"hold-part\" hidden><p><button id=\"start\"></button> "
         "<span id=\"hold-count\"></span></p><ul id=\"hold\"></ul></div>"
         "<p class=\"counts\" id=\"counts\"></p><p id=\"problem\" class=\"bad\"></p>"
         "<p id=\"district\" hidden></p>"
         "<table id=\"seats\"></table><div id=\"clashes-part\" hidden><h2 class=\"bad\">" +
         Html(Tr("Student numbers sent from two seats: the teacher settles them")) +
         "</h2><ul id=\"clashes\"></ul></div><div id=\"refused-part\" hidden><h2 class=\"bad\">" +
         Html(Tr("Hand-ins the server refused")) + "</h2><ul id=\"refused\"></ul></div><h2>" +
         Html(Tr("The reports of the records so far")) + "</h2><ul id=\"reports\"></ul><h2>" +
         Html(Tr("Results files")) +
         "</h2><ul id=\"files\"></ul><script>\"use strict\";\nconst T=" + texts + R"js(;
const $=(id)=>document.getElementById(id);
function cell(row,text,cls){const td=document.createElement(row.parentNode&&row.parentNode.tagName==="THEAD"?"th":"td");td.textContent=text;if(cls)td.className=cls;row.appendChild(td);}
function fmt(t,...v){let i=0;return t.replace(/%s/g,()=>v[i++]);}
function duration(s){const m=Math.floor(s/60),r=s%60;return m+":"+String(r).padStart(2,"0");}
function list(id,items,text,more){const ul=$(id);ul.textContent="";$(id+"-part").hidden=!items.length;
  for(const x of items){const li=document.createElement("li");li.textContent=text(x);if(more)more(li,x);ul.appendChild(li);}}
// The teacher settles a clash: the number goes to the seat it came from.
function settle(li,c){const b=document.createElement("button");b.textContent=fmt(T.settle,c.seat);
  b.onclick=async()=>{b.disabled=true;
    await fetch("/board/settle",{method:"POST",headers:{"Content-Type":"application/x-www-form-urlencoded"},
      body:"student="+encodeURIComponent(c.student)+"&seat="+encodeURIComponent(c.seat)}).catch(()=>{});
    version=-1;};
  li.appendChild(document.createTextNode(" "));li.appendChild(b);}
let version=-1,attempts=[],last=null;
// The hold: who waits, and the teacher's start for every seat at once.
$("start").onclick=async()=>{$("start").disabled=true;
  await fetch("/board/start",{method:"POST"}).catch(()=>{});version=-1;};
function drawHold(b){const h=b.hold||{held:false,waiting:[]};$("hold-part").hidden=!h.held;
  $("start").textContent=T.start;$("start").disabled=false;
  $("hold-count").textContent=fmt(T.waiting,String(h.waiting.length));
  const ul=$("hold");ul.textContent="";
  for(const w of h.waiting){const li=document.createElement("li");li.textContent=fmt(T.waitingSeat,w.seat,w.student||"-");ul.appendChild(li);}}
// A seat whose candidate left the test: how often and how long, live.
function leftOf(b,seat){const m=(b.left||[]).find((x)=>x.seat===seat.toUpperCase());
  return m?fmt(T.left,String(m.count),duration(m.seconds))+(m.away?" ("+T.awayNow+")":""):"";}
// The teacher moves the attempt of a computer that died to a spare seat,
// whose page then offers to go on with it.
function move(r,s){const b=document.createElement("button");b.textContent=T.move;
  b.onclick=async()=>{const to=(prompt(fmt(T.moveTo,s.seat))||"").trim();if(!to)return;b.disabled=true;
    await fetch("/board/move",{method:"POST",headers:{"Content-Type":"application/x-www-form-urlencoded"},
      body:"from="+encodeURIComponent(s.seat)+"&to="+encodeURIComponent(to)}).catch(()=>{});
    version=-1;};
  const td=document.createElement("td");td.appendChild(b);r.appendChild(td);}
function draw(b){last=b;
  drawHold(b);
  $("counts").textContent=fmt(T.counts,b.handedIn,b.working);
  const table=$("seats");table.textContent="";
  if(!b.seats.length){const r=table.insertRow();cell(r,T.none);}
  else{const h=table.createTHead().insertRow();for(const k of ["seat","student","test","started","handedIn","score","time"])cell(h,T[k]);
  const body=table.createTBody();
  for(const s of b.seats){const r=body.insertRow();r.className=s.handedIn?"done":"working";
    const away=leftOf(b,s.seat);if(away)r.classList.add("left");
    cell(r,s.seat+(away?" \u2014 "+away:""));cell(r,s.student);cell(r,s.test);cell(r,s.started);cell(r,s.handedIn||T.working);
    cell(r,s.handedIn?s.right+"/"+s.questions+" ("+s.percent+"%)":"","n");cell(r,s.handedIn?duration(s.seconds):"","n");
    if(!s.handedIn&&attempts.includes(s.seat))move(r,s);}}
  list("clashes",b.clashes,(c)=>fmt(T.clash,c.time,c.student,c.owner,c.seat,T[c.what]||c.what),settle);
  list("refused",b.refused,(x)=>fmt(T.refusedLine,x.time,x.seat,x.student||"-",x.test,x.reason));
  const reports=$("reports");reports.textContent="";
  if(!b.reports.length){const li=document.createElement("li");li.textContent=T.noReport;reports.appendChild(li);}
  for(const p of b.reports){const li=document.createElement("li"),a=document.createElement("a");
    const n=String(p.records);
    a.textContent=p.current?fmt(T.currentLink,p.name,n):fmt(T.otherLink,p.name,p.sha256.slice(0,12),n);
    a.href="/board/report/"+encodeURIComponent(p.key);a.target="_blank";li.appendChild(a);reports.appendChild(li);}
  const files=$("files");files.textContent="";
  for(const f of b.files){const li=document.createElement("li"),a=document.createElement("a");
    a.href="/board/results/"+encodeURIComponent(f);a.textContent=f;a.download=f;li.appendChild(a);files.appendChild(li);}
}
// A look every three seconds while the board is in sight; nothing else.
async function look(){
  if(!document.hidden){
    try{const r=await fetch("/board/state",{cache:"no-store"});
      if(r.ok){$("problem").textContent="";const b=await r.json();
        // The records waiting for the district change apart from the room.
        if(b.districtWaiting!==undefined){$("district").hidden=false;$("district").textContent=fmt(T.district,String(b.districtWaiting));}
        const a=await fetch("/board/attempts",{cache:"no-store"}).then((x)=>x.ok?x.json():[]).catch(()=>[]);
        const moved=JSON.stringify(a)!==JSON.stringify(attempts);attempts=a;
        const v=JSON.stringify([b.version,b.hold,b.left]);
        if(v!==version||moved){version=v;draw(b);}}
      else $("problem").textContent=T.lost;}
    catch(e){$("problem").textContent=T.lost;}
  }
  setTimeout(look,3000);
}
document.addEventListener("visibilitychange",()=>{if(!document.hidden)version=-1;});
look();
</script></body></html>)js";
}

}  // namespace lab
