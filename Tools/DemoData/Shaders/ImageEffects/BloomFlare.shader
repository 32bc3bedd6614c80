// Ghost flares: the input mirrored through the centre at four scales, each in its colour
// ("_FlareTint0" ... "_FlareTint3"), added to what the target holds.
Shader "Hidden/ImageEffects/BloomFlare" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Blend One One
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
uniform highp vec4 _FlareTint0;
uniform highp vec4 _FlareTint1;
uniform highp vec4 _FlareTint2;
uniform highp vec4 _FlareTint3;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 d = xlv_TEXCOORD0 - 0.5;
  gl_FragColor = texture2D (_MainTex, 0.5 - d * 0.5) * _FlareTint0 + texture2D (_MainTex, 0.5 - d * 0.9) * _FlareTint1
               + texture2D (_MainTex, 0.5 - d * 1.6) * _FlareTint2 + texture2D (_MainTex, 0.5 + d * 2.4) * _FlareTint3;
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
uniform highp vec4 _FlareTint0;
uniform highp vec4 _FlareTint1;
uniform highp vec4 _FlareTint2;
uniform highp vec4 _FlareTint3;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 d = xlv_TEXCOORD0 - 0.5;
  _glesFragColor = texture (_MainTex, 0.5 - d * 0.5) * _FlareTint0 + texture (_MainTex, 0.5 - d * 0.9) * _FlareTint1
               + texture (_MainTex, 0.5 - d * 1.6) * _FlareTint2 + texture (_MainTex, 0.5 + d * 2.4) * _FlareTint3;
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
