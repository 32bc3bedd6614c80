// The depth blur's passes; the coverage (how blurred a pixel is) travels in alpha.
// "_CurveParams" is (start, focal depth, end, width) in 0..1 depth. 0 writes the foreground's
// coverage (in front of the focal depth, rising over the width); 5 the background's behind it, at
// least what "_CoverageTex" holds; 7 merges its input's coverage with "_CoverageTex"'s; 3 (the
// foreground's, its coverage spreading) and 6 blur over seven taps along "_SeparableStep".xy;
// 1 mixes the frame with "_BlurredTex" by "_CoverageTex"'s coverage, 4 shows that coverage. 2 copies.
Shader "Hidden/ImageEffects/DepthBlur" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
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
uniform highp vec4 _CurveParams;
uniform sampler2D _CoverageTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp float d = clamp (1.0 / (_ZBufferParams.x * texture2D (_CameraDepthTexture, xlv_TEXCOORD0).r + _ZBufferParams.y), _CurveParams.x, _CurveParams.z);
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  gl_FragColor = vec4 (c.rgb, clamp ((_CurveParams.y - d) / max (_CurveParams.w, 0.0001), 0.0, 1.0));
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
uniform highp vec4 _CurveParams;
uniform sampler2D _CoverageTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp float d = clamp (1.0 / (_ZBufferParams.x * texture (_CameraDepthTexture, xlv_TEXCOORD0).r + _ZBufferParams.y), _CurveParams.x, _CurveParams.z);
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  _glesFragColor = vec4 (c.rgb, clamp ((_CurveParams.y - d) / max (_CurveParams.w, 0.0001), 0.0, 1.0));
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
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
uniform sampler2D _BlurredTex;
uniform sampler2D _CoverageTex;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  lowp vec4 b = texture2D (_BlurredTex, xlv_TEXCOORD0);
  gl_FragColor = vec4 (mix (c.rgb, b.rgb, texture2D (_CoverageTex, xlv_TEXCOORD0).a), c.a);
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
uniform sampler2D _BlurredTex;
uniform sampler2D _CoverageTex;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  lowp vec4 b = texture (_BlurredTex, xlv_TEXCOORD0);
  _glesFragColor = vec4 (mix (c.rgb, b.rgb, texture (_CoverageTex, xlv_TEXCOORD0).a), c.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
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
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_FragColor = texture2D (_MainTex, xlv_TEXCOORD0);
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
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = texture (_MainTex, xlv_TEXCOORD0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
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
uniform highp vec4 _SeparableStep;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 s = _SeparableStep.xy;
  highp vec2 uv = xlv_TEXCOORD0;
  lowp vec4 c = texture2D (_MainTex, uv) * 20.0;
  c += (texture2D (_MainTex, uv + s) + texture2D (_MainTex, uv - s)) * 15.0;
  c += (texture2D (_MainTex, uv + 2.0 * s) + texture2D (_MainTex, uv - 2.0 * s)) * 6.0;
  c += texture2D (_MainTex, uv + 3.0 * s) + texture2D (_MainTex, uv - 3.0 * s);
  c /= 64.0;
  gl_FragColor = vec4 (c.rgb, clamp (c.a * 2.0, 0.0, 1.0));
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
uniform highp vec4 _SeparableStep;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 s = _SeparableStep.xy;
  highp vec2 uv = xlv_TEXCOORD0;
  lowp vec4 c = texture (_MainTex, uv) * 20.0;
  c += (texture (_MainTex, uv + s) + texture (_MainTex, uv - s)) * 15.0;
  c += (texture (_MainTex, uv + 2.0 * s) + texture (_MainTex, uv - 2.0 * s)) * 6.0;
  c += texture (_MainTex, uv + 3.0 * s) + texture (_MainTex, uv - 3.0 * s);
  c /= 64.0;
  _glesFragColor = vec4 (c.rgb, clamp (c.a * 2.0, 0.0, 1.0));
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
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
uniform sampler2D _CoverageTex;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_FragColor = vec4 (texture2D (_CoverageTex, xlv_TEXCOORD0).aaa, 1.0);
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
uniform sampler2D _CoverageTex;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = vec4 (texture (_CoverageTex, xlv_TEXCOORD0).aaa, 1.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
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
uniform highp vec4 _CurveParams;
uniform sampler2D _CoverageTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp float d = clamp (1.0 / (_ZBufferParams.x * texture2D (_CameraDepthTexture, xlv_TEXCOORD0).r + _ZBufferParams.y), _CurveParams.x, _CurveParams.z);
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float behind = clamp ((d - _CurveParams.y) / max (_CurveParams.w, 0.0001), 0.0, 1.0);
  gl_FragColor = vec4 (c.rgb, max (behind, texture2D (_CoverageTex, xlv_TEXCOORD0).a));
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
uniform highp vec4 _CurveParams;
uniform sampler2D _CoverageTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp float d = clamp (1.0 / (_ZBufferParams.x * texture (_CameraDepthTexture, xlv_TEXCOORD0).r + _ZBufferParams.y), _CurveParams.x, _CurveParams.z);
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  highp float behind = clamp ((d - _CurveParams.y) / max (_CurveParams.w, 0.0001), 0.0, 1.0);
  _glesFragColor = vec4 (c.rgb, max (behind, texture (_CoverageTex, xlv_TEXCOORD0).a));
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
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
uniform highp vec4 _SeparableStep;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 s = _SeparableStep.xy;
  highp vec2 uv = xlv_TEXCOORD0;
  lowp vec4 c = texture2D (_MainTex, uv) * 20.0;
  c += (texture2D (_MainTex, uv + s) + texture2D (_MainTex, uv - s)) * 15.0;
  c += (texture2D (_MainTex, uv + 2.0 * s) + texture2D (_MainTex, uv - 2.0 * s)) * 6.0;
  c += texture2D (_MainTex, uv + 3.0 * s) + texture2D (_MainTex, uv - 3.0 * s);
  gl_FragColor = c / 64.0;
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
uniform highp vec4 _SeparableStep;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 s = _SeparableStep.xy;
  highp vec2 uv = xlv_TEXCOORD0;
  lowp vec4 c = texture (_MainTex, uv) * 20.0;
  c += (texture (_MainTex, uv + s) + texture (_MainTex, uv - s)) * 15.0;
  c += (texture (_MainTex, uv + 2.0 * s) + texture (_MainTex, uv - 2.0 * s)) * 6.0;
  c += texture (_MainTex, uv + 3.0 * s) + texture (_MainTex, uv - 3.0 * s);
  _glesFragColor = c / 64.0;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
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
uniform sampler2D _CoverageTex;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  gl_FragColor = vec4 (c.rgb, max (c.a, texture2D (_CoverageTex, xlv_TEXCOORD0).a));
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
uniform sampler2D _CoverageTex;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  _glesFragColor = vec4 (c.rgb, max (c.a, texture (_CoverageTex, xlv_TEXCOORD0).a));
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
