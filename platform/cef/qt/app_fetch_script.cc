#include "qt/app_fetch_script.h"

#include <QRegularExpression>
#include <QWebEngineProfile>
#include <QWebEngineScript>

#include "qt/app_origin.h"
#include "qt/frame_scripts.h"

namespace korvo::cef {
namespace {

constexpr char kScriptName[] = "korvo-app-fetch";

// %1: the app's origin. One line: it goes in front of workers' first lines.
// Everything it uses is taken before the app's scripts run.
constexpr char kScript[] =
    "(function(){'use strict';"
    "var scope=self,origin='%1';"
    "if(scope.origin!==origin||typeof scope.fetch!=='function'||"
    "typeof XMLHttpRequest!=='function')return;"
    "var engineFetch=scope.fetch,Xhr=XMLHttpRequest,RequestType=Request,ResponseType=Response,"
    "HeadersType=Headers,PromiseType=Promise,ErrorType=DOMException,"
    "defineProperty=Object.defineProperty;"
    "function headersOf(xhr){var headers=new HeadersType(),"
    "lines=xhr.getAllResponseHeaders().split('\\r\\n');"
    "for(var i=0;i<lines.length;i++){var at=lines[i].indexOf(':');"
    "if(at>0)headers.append(lines[i].slice(0,at).trim(),lines[i].slice(at+1).trim());}"
    "return headers;}"
    "function aborted(){return new ErrorType('The user aborted a request.','AbortError');}"
    "function appFetch(input,init){var request;"
    "try{request=new RequestType(input,init);}catch(error){return PromiseType.reject(error);}"
    "if(request.url.indexOf(origin+'/')!==0)return engineFetch.call(scope,input,init);"
    "var bodiless=request.method==='GET'||request.method==='HEAD';"
    "return PromiseType.resolve(bodiless?null:request.arrayBuffer()).then(function(body){"
    "return new PromiseType(function(resolve,reject){var signal=request.signal;"
    "if(signal&&signal.aborted){reject(aborted());return;}"
    "var xhr=new Xhr();xhr.open(request.method,request.url,true);xhr.responseType='arraybuffer';"
    "request.headers.forEach(function(value,name){xhr.setRequestHeader(name,value);});"
    "xhr.onload=function(){var status=xhr.status||200,"
    "empty=request.method==='HEAD'||status===204||status===304;"
    "var response=new ResponseType(empty?null:xhr.response,"
    "{status:status,statusText:xhr.statusText,headers:headersOf(xhr)});"
    "defineProperty(response,'url',{value:xhr.responseURL||request.url});resolve(response);};"
    "xhr.onerror=function(){reject(new TypeError('Failed to fetch'));};"
    "xhr.onabort=function(){reject(aborted());};"
    "if(signal)signal.addEventListener('abort',function(){xhr.abort();});"
    "xhr.send(body);});});}"
    "scope.fetch=appFetch;})();";

}  // namespace

QString AppFetchScript() { return QString::fromLatin1(kScript).arg(QLatin1String(kAppOrigin)); }

QByteArray WithAppFetch(const QByteArray& worker_script) {
  // Read as Latin-1, one character a byte, so that offsets are the bytes'
  // and the script's own bytes pass through untouched whatever they encode.
  static const QRegularExpression kStrictDirective(
      QStringLiteral(R"(^(?:\xEF\xBB\xBF)?\s*(['"])use strict\1)"));
  const QRegularExpressionMatch directive =
      kStrictDirective.match(QString::fromLatin1(worker_script.left(64)));
  if (!directive.hasMatch()) return AppFetchScript().toUtf8() + worker_script;
  // The semicolon ends the directive, which may have none of its own.
  const qsizetype at = directive.capturedEnd();
  return worker_script.left(at) + ";" + AppFetchScript().toUtf8() + worker_script.mid(at);
}

void InstallAppFetchScript(QWebEngineProfile* profile) {
  InstallFrameScript(profile, QLatin1String(kScriptName), AppFetchScript(),
                     QWebEngineScript::MainWorld);
}

}  // namespace korvo::cef
