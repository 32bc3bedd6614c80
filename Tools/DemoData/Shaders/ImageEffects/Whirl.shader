// A whirl: inside the ellipse of radius "_CenterRadius".zw around "_CenterRadius".xy the picture is
// turned by "_RotationMatrix", blended back to unturned towards the rim.
Shader "Hidden/ImageEffects/Whirl" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_CenterRadius ("Centre and radius", Vector) = (0.5, 0.5, 0.4, 0.4)
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _CenterRadius;
uniform highp mat4 _RotationMatrix;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 offset = xlv_TEXCOORD0 - _CenterRadius.xy;
  highp vec2 turned = (_RotationMatrix * vec4 (offset, 0.0, 0.0)).xy;
  highp float t = min (1.0, length (offset / _CenterRadius.zw));
  gl_FragColor = texture2D (_MainTex, _CenterRadius.xy + mix (turned, offset, t));
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _CenterRadius;
uniform highp mat4 _RotationMatrix;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 offset = xlv_TEXCOORD0 - _CenterRadius.xy;
  highp vec2 turned = (_RotationMatrix * vec4 (offset, 0.0, 0.0)).xy;
  highp float t = min (1.0, length (offset / _CenterRadius.zw));
  _glesFragColor = texture (_MainTex, _CenterRadius.xy + mix (turned, offset, t));
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
